#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace orb::threads {

// The threads one owner (a step engine) shares its work among: oneTBB
// workers in a task arena of the owner's size, each running the owner's one
// job. Start hands the job out and returns at once; the job's own
// bookkeeping tells the owner when its work is done (a worker that gets a
// processor late finds nothing left to take and returns), so the owner never
// waits for a worker merely to arrive.
//
// A worker whose job returns stays some microseconds (LingerNs) for the next
// Start before it goes back to oneTBB, spinning on the word Start writes: a
// run's next step then reaches it with that one write, where handing a job
// to oneTBB again costs about a microsecond a worker, one after the other,
// and wakes it later still. Start has oneTBB run new workers only for those
// not lingering. Past LingerNs the worker leaves, and oneTBB's idle workers
// spin a little and then sleep: an idle team uses no processor time. Not for
// concurrent use: the owner serialises its calls.
class WorkerTeam {
 public:
  // job(context, worker, tag) runs on a worker of the team, worker = 1 ..
  // participants - 1 (worker 0 is the owner's own thread): each number once
  // per Start, its tag the Start's.
  using Job = void (*)(void* context, int worker, std::uint32_t tag);

  // How long a worker waits for the next Start after its job: a little more
  // than what the owner does between two passes of a run (publishing one
  // step and preparing the next), so that a run's workers stay with it.
  static constexpr std::int64_t LingerNs = 20'000;

  // job and context stay valid for the team's life.
  WorkerTeam(Job job, void* context);
  // Waits for the workers in flight.
  ~WorkerTeam();
  WorkerTeam(const WorkerTeam&) = delete;
  WorkerTeam& operator=(const WorkerTeam&) = delete;

  // Lets the team run `threads` threads at once, the owner's included
  // (threads - 1 workers); waits for the workers in flight when it changes.
  void SetSize(int threads);

  // Threads a job can use, the owner's included.
  int Size() const { return size_; }

  // Has workers 1 .. participants - 1 each call the job with `tag` (never
  // 0) and returns at once.
  void Start(int participants, std::uint32_t tag);

  // Waits until every worker has returned its job and left the team (the
  // lingering ones told to leave at once).
  void WaitForJobs();

 private:
  struct Arena;
  // What one worker does: jobs while it finds a number free, then lingers
  // (spins on the handout for at most LingerNs).
  void Serve();

  Job job_;
  void* context_;
  std::unique_ptr<Arena> arena_;
  int size_ = 1;
  std::atomic<int> inFlight_{0};
  // The handout: the tag of the last Start, its number of participants and
  // the next worker number to take; a tag of 0 sends lingering workers away.
  alignas(64) std::atomic<std::uint64_t> handout_{0};
  // Workers that will look at the handout again before they leave.
  alignas(64) std::atomic<int> lingering_{0};
};

}  // namespace orb::threads
