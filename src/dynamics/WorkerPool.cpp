#include "dynamics/WorkerPool.h"

namespace orb::detail {

WorkerPool::~WorkerPool() { StopAll(); }

void WorkerPool::StopAll() {
  if (started_) Wait();
  stopping_.store(true, std::memory_order_release);
  for (auto& slot : slots_) slot->ticket.Increment();
  for (auto& slot : slots_) slot->thread.join();
  slots_.clear();
  stopping_.store(false, std::memory_order_release);
}

void WorkerPool::SetSize(int threads) {
  const int workers = threads > 1 ? threads - 1 : 0;
  if (workers == static_cast<int>(slots_.size())) return;
  StopAll();
  for (int w = 1; w <= workers; ++w) {
    slots_.push_back(std::make_unique<Slot>());
    Slot& slot = *slots_.back();
    slot.thread = std::thread([this, &slot, w] { Work(slot, w); });
  }
}

void WorkerPool::SetSpin(std::chrono::nanoseconds idle, std::chrono::nanoseconds join) {
  idleSpinNs_.store(idle.count(), std::memory_order_relaxed);
  joinSpin_ = join;
}

void WorkerPool::Work(Slot& slot, int worker) {
  std::uint32_t seen = 0;  // tickets start at 0 and only Start or StopAll move them
  for (;;) {
    seen = slot.ticket.AwaitChange(seen, std::chrono::nanoseconds(idleSpinNs_.load(std::memory_order_relaxed)));
    if (stopping_.load(std::memory_order_acquire)) return;
    job_(context_, worker);
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) finished_.Increment();
  }
}

void WorkerPool::Start(int participants, Job job, void* context) {
  if (participants > Size()) participants = Size();
  job_ = job;
  context_ = context;
  ++jobs_;
  started_ = true;
  if (participants <= 1) {
    finished_.Increment();  // no worker to wait for
    return;
  }
  pending_.store(participants - 1, std::memory_order_relaxed);
  for (int w = 1; w < participants; ++w) slots_[w - 1]->ticket.Increment();
}

void WorkerPool::Wait() {
  if (!started_) return;
  started_ = false;
  for (std::uint32_t done = finished_.Load(); done != jobs_;) done = finished_.AwaitChange(done, joinSpin_);
}

}  // namespace orb::detail
