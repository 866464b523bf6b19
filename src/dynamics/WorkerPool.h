#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace orb::detail {

// A small fixed set of threads that run one job together and then wait for
// the next. Threads are made by SetSize and reused by every Run; a Run
// allocates nothing. Not for concurrent use: the caller serialises calls.
class WorkerPool {
 public:
  using Job = void (*)(void* context, int worker);

  WorkerPool() = default;
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Keeps `threads` - 1 workers besides the calling thread (at least none).
  void SetSize(int threads);

  // Number of threads a Run can use, the calling thread included.
  int Size() const { return static_cast<int>(slots_.size()) + 1; }

  // Calls job(context, 0) on the calling thread and job(context, w) for
  // w = 1 .. participants - 1 on workers; returns when every call returned.
  void Run(int participants, Job job, void* context);

  // The two halves of Run without the calling thread's call: Start has the
  // workers w = 1 .. participants - 1 call job(context, w) and returns at
  // once; Wait returns when they have all returned. Between the two the
  // caller may do other work, job(context, 0) among it. A Start is followed
  // by its Wait before the pool is used or resized again.
  void Start(int participants, Job job, void* context);
  void Wait();

 private:
  struct alignas(64) Slot {
    std::atomic<std::uint32_t> ticket{0};
    std::thread thread;
  };

  void Work(Slot& slot, int worker);
  void StopAll();

  std::vector<std::unique_ptr<Slot>> slots_;
  Job job_ = nullptr;
  void* context_ = nullptr;
  std::atomic<bool> stopping_{false};
  alignas(64) std::atomic<int> pending_{0};
};

}  // namespace orb::detail
