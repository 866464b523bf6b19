#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "threads/Clocks.h"

namespace orb::threads {

// Spins for at most `spin` until word differs from old; returns the value
// it last read (old when no change came), seen with everything written
// before it changed.
template <typename T>
T SpinForChange(const std::atomic<T>& word, T old, std::chrono::nanoseconds spin) {
  T v = word.load(std::memory_order_acquire);
  if (v != old) return v;
  const std::int64_t until = SteadyNs() + spin.count();
  for (int round = 0;; ++round) {
    for (int i = 0; i < 32; ++i) {
      __builtin_ia32_pause();
      if ((v = word.load(std::memory_order_acquire)) != old) return v;
    }
    if (round % 4 == 3 && SteadyNs() >= until) return v;
  }
}

// Waits until word differs from old, spinning for at most spin before it
// blocks (std::atomic::wait), and returns the new value. The change usually
// comes within microseconds and a sleeping thread takes tens of them to
// wake; a long wait (the thread that would change it lost its processor)
// leaves the processor to others. The writer calls notify_all after its
// store, which costs a system call only when some thread is blocked.
template <typename T>
T AwaitChange(const std::atomic<T>& word, T old, std::chrono::nanoseconds spin) {
  T v = SpinForChange(word, old, spin);
  while (v == old) {
    word.wait(old, std::memory_order_acquire);
    v = word.load(std::memory_order_acquire);
  }
  return v;
}

// An eventcount: a number that only counts up, which threads wait on for a
// change (AwaitChange above).
class Eventcount {
 public:
  std::uint32_t Load() const { return value_.load(std::memory_order_acquire); }

  // Publishes everything the caller wrote before, counts n up and wakes the
  // blocked waiters; returns the new value.
  std::uint32_t Advance(std::uint32_t n = 1) {
    const std::uint32_t v = value_.fetch_add(n, std::memory_order_seq_cst) + n;
    value_.notify_all();
    return v;
  }

  // Sets the count to v (between uses, when no one waits).
  void Reset(std::uint32_t v) { value_.store(v, std::memory_order_seq_cst); }

  // Waits until the count differs from old (AwaitChange).
  std::uint32_t AwaitChange(std::uint32_t old, std::chrono::nanoseconds spin) const {
    return threads::AwaitChange(value_, old, spin);
  }

 private:
  std::atomic<std::uint32_t> value_{0};
};

}  // namespace orb::threads
