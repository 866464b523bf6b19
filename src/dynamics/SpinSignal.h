#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace orb::detail {

// A number that threads wait on for a change. A waiter first spins for a
// bounded time, since the change usually comes within microseconds and a
// sleeping thread takes tens of them to wake; then it sleeps in the kernel,
// so that a long wait leaves the core to whoever needs it. A sleeper may also
// set itself a time to wake up at, to look after something else. Setting the
// value asks the kernel to wake sleepers only when there are any, so a change
// that no one sleeps on costs no system call.
class SpinSignal {
 public:
  std::uint32_t Load() const { return value_.load(std::memory_order_acquire); }

  // Publishes v (with everything the caller wrote before) and wakes sleepers.
  void Store(std::uint32_t v) {
    // Sequentially consistent on both sides: either a sleeper's count is seen
    // here, or its last look at the value sees v (no wake-up is lost).
    value_.store(v, std::memory_order_seq_cst);
    WakeSleepers();
  }

  // Adds one and wakes sleepers; returns the new value.
  std::uint32_t Increment() {
    const std::uint32_t v = value_.fetch_add(1, std::memory_order_seq_cst) + 1;
    WakeSleepers();
    return v;
  }

  // Waits until the value differs from old, spinning for at most spin;
  // returns the new value (seen with everything written before it was set).
  std::uint32_t AwaitChange(std::uint32_t old, std::chrono::nanoseconds spin) const {
    return AwaitChangeFor(old, spin, std::chrono::nanoseconds::max());
  }

  // The same, but gives up after about `limit` (spin included) and then
  // returns old if the value has not changed.
  std::uint32_t AwaitChangeFor(std::uint32_t old, std::chrono::nanoseconds spin,
                               std::chrono::nanoseconds limit) const;

 private:
  void WakeSleepers() {
    if (sleepers_.load(std::memory_order_seq_cst) != 0) WakeAll();
  }
  void WakeAll();
  // Sleeps while the value is old, for at most `limit` (max: no limit).
  void Sleep(std::uint32_t old, std::chrono::nanoseconds limit) const;

  std::atomic<std::uint32_t> value_{0};
  mutable std::atomic<int> sleepers_{0};
};

}  // namespace orb::detail
