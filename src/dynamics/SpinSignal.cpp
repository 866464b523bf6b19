/*
 * Lets a thread wait, up to a time limit, for a counter to differ from a value it already saw. The
 * wait polls first, then registers as a sleeper and blocks in bounded sleeps, looking again at
 * value and clock after each one. Linux blocks on the futex word itself; elsewhere the standard
 * atomic wait or short naps stand in.
 */
#include "dynamics/SpinSignal.h"

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#endif

namespace orb::detail {

namespace {

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Compares with the room left on the clock before adding, so nanoseconds::max() saturates to
// time_point::max() instead of overflowing.
std::chrono::steady_clock::time_point Deadline(std::chrono::nanoseconds after) {
  const auto now = std::chrono::steady_clock::now();
  return after >= std::chrono::steady_clock::time_point::max() - now ? std::chrono::steady_clock::time_point::max()
                                                                     : now + after;
}

}  // namespace

// Returns old itself when the limit runs out, so the caller has to compare.
std::uint32_t SpinSignal::AwaitChangeFor(std::uint32_t old, std::chrono::nanoseconds spin,
                                         std::chrono::nanoseconds limit) const {
  std::uint32_t now = value_.load(std::memory_order_acquire);
  if (now != old) return now;
  const auto giveUp = Deadline(limit);
  const auto spinUntil = std::min(Deadline(spin), giveUp);
  for (unsigned round = 1;; ++round) {
    Relax();
    now = value_.load(std::memory_order_acquire);
    if (now != old) return now;
    // The clock is read only every 16th round, which keeps most rounds down to a pause and a load.
    if (round % 16 == 0 && std::chrono::steady_clock::now() >= spinUntil) break;
  }
  sleepers_.fetch_add(1, std::memory_order_seq_cst);
  for (now = value_.load(std::memory_order_seq_cst); now == old; now = value_.load(std::memory_order_seq_cst)) {
    const auto at = std::chrono::steady_clock::now();
    if (at >= giveUp) break;
    Sleep(old, giveUp == std::chrono::steady_clock::time_point::max() ? std::chrono::nanoseconds::max()
                                                                       : giveUp - at);
  }
  // Relaxed is enough: a writer that still sees the old count merely issues a needless wake.
  sleepers_.fetch_sub(1, std::memory_order_relaxed);
  return now;
}

#if defined(__linux__)

// The kernel's wait on the value's own word: it sleeps only while the word
// still holds old, so a change between the last look and the sleep is seen.
void SpinSignal::Sleep(std::uint32_t old, std::chrono::nanoseconds limit) const {
  timespec timeout{};
  timespec* wait = nullptr;
  if (limit != std::chrono::nanoseconds::max()) {
    // 1,500,000,000 ns becomes 1 s and 500,000,000 ns, as tv_nsec must stay below one second.
    timeout.tv_sec = static_cast<time_t>(limit.count() / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(limit.count() % 1'000'000'000);
    wait = &timeout;
  }
  // The result can be ignored, since timeout, signal and changed word all lead back to the
  // caller's loop.
  syscall(SYS_futex, &value_, FUTEX_WAIT_PRIVATE, old, wait, nullptr, 0);
}

void SpinSignal::WakeAll() { syscall(SYS_futex, &value_, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0); }

#else

void SpinSignal::Sleep(std::uint32_t old, std::chrono::nanoseconds limit) const {
  if (limit == std::chrono::nanoseconds::max()) {
    value_.wait(old, std::memory_order_seq_cst);
  } else {
    // The atomic wait takes no timeout, so a limited wait naps at most 50 µs before the value is
    // checked again.
    std::this_thread::sleep_for(std::min(limit, std::chrono::nanoseconds(50'000)));
  }
}

void SpinSignal::WakeAll() { value_.notify_all(); }

#endif

}  // namespace orb::detail
