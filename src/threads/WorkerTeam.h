#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace orb::threads {

// The threads one owner (a step engine) shares its work among: a oneTBB task
// arena of the owner's size. Start hands a job to the team and returns at
// once; the job's own bookkeeping tells the owner when its work is done (a
// worker that gets a processor late finds nothing left to take and returns),
// so the owner never waits for a worker merely to arrive. Idle workers spin a
// little and then sleep in oneTBB's scheduler: an idle team uses no processor
// time. Teams of several owners share oneTBB's threads, which the library
// hands to whichever arena has work. Not for concurrent use: the owner
// serialises its calls.
class WorkerTeam {
 public:
  // job(context, worker, tag) runs on a worker of the team, worker = 1 ..
  // participants - 1 (worker 0 is the owner's own thread).
  using Job = void (*)(void* context, int worker, std::uint32_t tag);

  WorkerTeam();
  // Waits for the jobs in flight.
  ~WorkerTeam();
  WorkerTeam(const WorkerTeam&) = delete;
  WorkerTeam& operator=(const WorkerTeam&) = delete;

  // Lets the team run `threads` threads at once, the owner's included
  // (threads - 1 workers); waits for the jobs in flight when it changes.
  void SetSize(int threads);

  // Threads a job can use, the owner's included.
  int Size() const { return size_; }

  // Has workers 1 .. participants - 1 each call job(context, worker, tag)
  // and returns at once. job and context must stay valid until
  // WaitForJobs or the team's end.
  void Start(int participants, Job job, void* context, std::uint32_t tag);

  // Waits until every job started has returned.
  void WaitForJobs();

 private:
  struct Arena;
  std::unique_ptr<Arena> arena_;
  int size_ = 1;
  std::atomic<int> inFlight_{0};
};

}  // namespace orb::threads
