#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "dynamics/SpinSignal.h"

namespace orb::detail {

// A small fixed set of threads that run one job together and then wait for
// the next. Threads are made by SetSize and reused by every Start; a Start
// allocates nothing. Waiting threads spin for a bounded time and then sleep
// (SpinSignal), so an idle pool uses no processor time. Not for concurrent
// use: the caller serialises calls.
class WorkerPool {
 public:
  using Job = void (*)(void* context, int worker);

  WorkerPool() = default;
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Keeps `threads` - 1 workers besides the calling thread (at least none).
  void SetSize(int threads);

  // Number of threads a job can use, the calling thread included.
  int Size() const { return static_cast<int>(slots_.size()) + 1; }

  // How long a worker spins for the next job, and the caller of Wait for the
  // workers, before sleeping.
  void SetSpin(std::chrono::nanoseconds idle, std::chrono::nanoseconds join);

  // Has the workers w = 1 .. participants - 1 call job(context, w) and
  // returns at once; the caller may then do other work, job(context, 0)
  // among it. A Start is followed by its Wait before the pool is used or
  // resized again.
  void Start(int participants, Job job, void* context);

  // Returns when every worker of the last Start has returned from the job.
  void Wait();

 private:
  struct alignas(64) Slot {
    SpinSignal ticket;
    std::thread thread;
  };

  void Work(Slot& slot, int worker);
  void StopAll();

  std::vector<std::unique_ptr<Slot>> slots_;
  Job job_ = nullptr;
  void* context_ = nullptr;
  std::atomic<bool> stopping_{false};
  std::atomic<std::int64_t> idleSpinNs_{50'000};
  std::chrono::nanoseconds joinSpin_{200'000};
  bool started_ = false;
  alignas(64) std::atomic<int> pending_{0};
  SpinSignal finished_;  // counts jobs whose every worker has returned
  std::uint32_t jobs_ = 0;
};

}  // namespace orb::detail
