#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "threads/Clocks.h"

namespace orb::threads {

// An eventcount: a number that only counts up, which threads wait on for a
// change. A waiter spins for a bounded time first, since the change usually
// comes within microseconds and a sleeping thread takes tens of them to wake,
// and then blocks in the kernel (std::atomic::wait), so that a long wait
// leaves the processor to others. Advancing it makes a system call only when
// some thread is blocked on it.
class Eventcount {
 public:
  std::uint32_t Load() const { return value_.load(std::memory_order_acquire); }

  // Publishes everything the caller wrote before, counts one up and wakes the
  // blocked waiters; returns the new value.
  std::uint32_t Advance() {
    const std::uint32_t v = value_.fetch_add(1, std::memory_order_seq_cst) + 1;
    value_.notify_all();
    return v;
  }

  // Sets the count to v (between uses, when no one waits).
  void Reset(std::uint32_t v) { value_.store(v, std::memory_order_seq_cst); }

  // Waits until the count differs from old, spinning for at most spin before
  // it blocks; returns the new value, seen with everything written before it
  // was advanced.
  std::uint32_t AwaitChange(std::uint32_t old, std::chrono::nanoseconds spin) const {
    std::uint32_t v = Load();
    if (v != old) return v;
    const std::int64_t until = SteadyNs() + spin.count();
    for (int round = 0;; ++round) {
      for (int i = 0; i < 32; ++i) {
        __builtin_ia32_pause();
        if ((v = Load()) != old) return v;
      }
      if (round % 4 == 3 && SteadyNs() >= until) break;
    }
    while ((v = Load()) == old) value_.wait(old, std::memory_order_acquire);
    return v;
  }

 private:
  std::atomic<std::uint32_t> value_{0};
};

}  // namespace orb::threads
