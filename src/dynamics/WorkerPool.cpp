#include "dynamics/WorkerPool.h"

namespace orb::detail {

WorkerPool::~WorkerPool() { StopAll(); }

void WorkerPool::StopAll() {
  // Workers made later see this change too, and find no one called.
  call_.store(0, std::memory_order_seq_cst);
  lastParticipants_ = 0;
  stopping_.store(true, std::memory_order_seq_cst);
  called_.Increment();
  widened_.Increment();
  for (auto& thread : threads_) thread.join();
  threads_.clear();
  stopping_.store(false, std::memory_order_seq_cst);
}

void WorkerPool::SetSize(int threads) {
  const int workers = threads > 1 ? threads - 1 : 0;
  if (workers == static_cast<int>(threads_.size())) return;
  StopAll();
  for (int w = 1; w <= workers; ++w) threads_.emplace_back([this, w] { Work(w); });
}

void WorkerPool::Work(int worker) {
  // The signals' values when the pool was made: any call or stop since is a
  // change from them, even one made before the worker got to run. Tag 0 is
  // no call's (the engine numbers its passes from 1).
  std::uint32_t seenCall = 0, seenWidening = 0, ranTag = 0;
  for (;;) {
    if (stopping_.load(std::memory_order_seq_cst)) return;
    if (worker >= Participants(call_.load(std::memory_order_seq_cst))) {
      // Not in the calls made now: sleep at once until a call wants more
      // workers. (A call made meanwhile is seen below as a change of the
      // call count, and run if this worker is in it.)
      seenWidening = widened_.AwaitChange(seenWidening, std::chrono::nanoseconds(0));
      continue;
    }
    seenCall = called_.AwaitChange(seenCall, std::chrono::nanoseconds(idleSpinNs_.load(std::memory_order_relaxed)));
    if (stopping_.load(std::memory_order_seq_cst)) return;
    // A later call may have been made meanwhile: the worker runs that one
    // (or none, not called for it), and leaves the earlier one to the
    // others, which a job allows.
    const std::uint64_t call = call_.load(std::memory_order_acquire);
    const std::uint32_t tag = static_cast<std::uint32_t>(call >> 32);
    if (worker < Participants(call) && tag != ranTag) {
      ranTag = tag;
      job_.load(std::memory_order_acquire)(context_.load(std::memory_order_acquire), worker, tag);
    }
  }
}

void WorkerPool::Start(int participants, Job job, void* context, std::uint32_t tag) {
  if (participants > Size()) participants = Size();
  if (participants <= 1) return;
  job_.store(job, std::memory_order_release);
  context_.store(context, std::memory_order_release);
  call_.store(std::uint64_t{tag} << 32 | static_cast<std::uint32_t>(participants), std::memory_order_seq_cst);
  called_.Increment();
  if (participants > lastParticipants_) widened_.Increment();
  lastParticipants_ = participants;
}

}  // namespace orb::detail
