#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace orb::detail {

// A number that threads wait on for a change. A waiter first spins for a
// bounded time, since the change usually comes within microseconds and a
// sleeping thread takes tens of them to wake; then it sleeps in the kernel,
// so that a long wait leaves the core to whoever needs it. Setting the value
// asks the kernel to wake sleepers only when there are any, so a change that
// no one sleeps on costs no system call.
class SpinSignal {
 public:
  std::uint32_t Load() const { return value_.load(std::memory_order_acquire); }

  // Publishes v (with everything the caller wrote before) and wakes sleepers.
  void Store(std::uint32_t v) {
    // Sequentially consistent on both sides: either a sleeper's count is seen
    // here, or its last look at the value sees v (no wake-up is lost).
    value_.store(v, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) != 0) value_.notify_all();
  }

  // Adds one and wakes sleepers; returns the new value.
  std::uint32_t Increment() {
    const std::uint32_t v = value_.fetch_add(1, std::memory_order_seq_cst) + 1;
    if (sleepers_.load(std::memory_order_seq_cst) != 0) value_.notify_all();
    return v;
  }

  // Sets the value to desired if it holds expected (and wakes sleepers);
  // otherwise loads the value into expected. True when set.
  bool CompareExchange(std::uint32_t& expected, std::uint32_t desired) {
    if (!value_.compare_exchange_strong(expected, desired, std::memory_order_seq_cst)) return false;
    if (sleepers_.load(std::memory_order_seq_cst) != 0) value_.notify_all();
    return true;
  }

  // Waits until the value differs from old, spinning for at most spin;
  // returns the new value (seen with everything written before it was set).
  std::uint32_t AwaitChange(std::uint32_t old, std::chrono::nanoseconds spin) const {
    std::uint32_t now = value_.load(std::memory_order_acquire);
    if (now != old) return now;
    const auto until = std::chrono::steady_clock::now() + spin;
    for (unsigned round = 1;; ++round) {
      Relax();
      now = value_.load(std::memory_order_acquire);
      if (now != old) return now;
      if (round % 16 == 0 && std::chrono::steady_clock::now() >= until) break;
    }
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    for (now = value_.load(std::memory_order_seq_cst); now == old; now = value_.load(std::memory_order_seq_cst))
      value_.wait(old, std::memory_order_seq_cst);
    sleepers_.fetch_sub(1, std::memory_order_relaxed);
    return now;
  }

 private:
  static void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }

  std::atomic<std::uint32_t> value_{0};
  mutable std::atomic<int> sleepers_{0};
};

}  // namespace orb::detail
