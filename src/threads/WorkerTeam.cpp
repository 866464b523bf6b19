#include "threads/WorkerTeam.h"

#include <oneapi/tbb/task_arena.h>

namespace orb::threads {

struct WorkerTeam::Arena {
  // One slot is kept for a thread that enters the arena; no one does, so
  // the jobs run on threads - 1 of oneTBB's workers.
  explicit Arena(int threads) : arena(threads, 1) {}
  oneapi::tbb::task_arena arena;
};

WorkerTeam::WorkerTeam() = default;

WorkerTeam::~WorkerTeam() { WaitForJobs(); }

void WorkerTeam::SetSize(int threads) {
  threads = threads < 1 ? 1 : threads;
  if (threads == size_) return;
  WaitForJobs();
  arena_.reset();
  size_ = threads;
  if (threads > 1) arena_ = std::make_unique<Arena>(threads);
}

void WorkerTeam::Start(int participants, Job job, void* context, std::uint32_t tag) {
  if (participants > size_) participants = size_;
  for (int worker = 1; worker < participants; ++worker) {
    inFlight_.fetch_add(1, std::memory_order_relaxed);
    arena_->arena.enqueue([this, job, context, worker, tag] {
      job(context, worker, tag);
      if (inFlight_.fetch_sub(1, std::memory_order_acq_rel) == 1) inFlight_.notify_all();
    });
  }
}

void WorkerTeam::WaitForJobs() {
  for (int n = inFlight_.load(std::memory_order_acquire); n != 0; n = inFlight_.load(std::memory_order_acquire))
    inFlight_.wait(n, std::memory_order_acquire);
}

}  // namespace orb::threads
