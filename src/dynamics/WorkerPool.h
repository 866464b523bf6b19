#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "dynamics/SpinSignal.h"

namespace orb::detail {

// A small fixed set of threads that each run a job when told to and then
// wait for the next. Threads are made by SetSize and reused by every Start; a
// Start allocates nothing. Waiting threads spin for a bounded time and then
// sleep (SpinSignal), so an idle pool uses no processor time.
//
// The pool does not wait for its workers: a job tells its caller itself when
// its work is done, and a worker that gets its core late finds it done and
// goes back to waiting, instead of holding up the caller. Jobs are tagged; a
// worker runs the job of the tag it finds, so a worker that slept through one
// job runs the next one it is called for. The workers called (always the
// first ones) wait on one signal, so that one system call wakes every
// sleeping one at once; the others sleep on a second signal, raised only when
// a call asks for more workers than the last, so that they neither spin nor
// wake for calls they are not in. Not for concurrent use: the caller
// serialises calls.
class WorkerPool {
 public:
  // job(context, worker, tag): worker 1 .. participants - 1.
  using Job = void (*)(void* context, int worker, std::uint32_t tag);

  WorkerPool() = default;
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Keeps `threads` - 1 workers besides the calling thread (at least none).
  // Waits for every worker to leave its job first.
  void SetSize(int threads);

  // Number of threads a job can use, the calling thread included.
  int Size() const { return static_cast<int>(threads_.size()) + 1; }

  // How long a worker spins for its next job before it sleeps.
  void SetIdleSpin(std::chrono::nanoseconds spin) { idleSpinNs_.store(spin.count(), std::memory_order_relaxed); }

  // Has the workers w = 1 .. participants - 1 call job(context, w, tag) and
  // returns at once. tag tells the job which call it is (a pass number);
  // job and context stay valid until the pool is resized or gone, since a
  // late worker may still enter the job.
  void Start(int participants, Job job, void* context, std::uint32_t tag);

 private:
  void Work(int worker);
  void StopAll();
  static int Participants(std::uint64_t call) { return static_cast<int>(call & 0xffff'ffff); }

  std::vector<std::thread> threads_;
  // Count calls (and stops) and calls for more workers, and only ever count
  // up: a worker that slept through several changes still sees one. The
  // call itself, its tag and its number of participants, is one word, so a
  // worker never pairs the tag of one call with the participants of another;
  // and it runs each tag once (a worker that saw the word of a call before
  // the call's signal does not run it again when the signal comes).
  alignas(64) SpinSignal called_;
  alignas(64) SpinSignal widened_;
  std::atomic<std::uint64_t> call_{0};  // tag << 32 | participants
  int lastParticipants_ = 0;            // the caller's own: the last call's participants
  std::atomic<Job> job_{nullptr};
  std::atomic<void*> context_{nullptr};
  std::atomic<bool> stopping_{false};
  std::atomic<std::int64_t> idleSpinNs_{50'000};
};

}  // namespace orb::detail
