#include "dynamics/WorkerPool.h"

namespace orb::detail {

WorkerPool::~WorkerPool() { StopAll(); }

void WorkerPool::StopAll() {
  stopping_.store(true, std::memory_order_seq_cst);
  for (auto& slot : slots_) slot->ticket.Store(slot->ticket.Load() + 1);
  for (auto& slot : slots_) slot->thread.join();
  slots_.clear();
  stopping_.store(false, std::memory_order_seq_cst);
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

void WorkerPool::Work(Slot& slot, int worker) {
  // Tickets start at 0: a worker that starts only after its first call (or
  // after the pool was told to stop) sees the change at once.
  std::uint32_t seen = 0;
  for (;;) {
    seen = slot.ticket.AwaitChange(seen, std::chrono::nanoseconds(idleSpinNs_.load(std::memory_order_relaxed)));
    if (stopping_.load(std::memory_order_seq_cst)) return;
    job_.load(std::memory_order_acquire)(context_.load(std::memory_order_acquire), worker, seen);
  }
}

void WorkerPool::Start(int participants, Job job, void* context, std::uint32_t tag) {
  if (participants > Size()) participants = Size();
  job_.store(job, std::memory_order_release);
  context_.store(context, std::memory_order_release);
  for (int w = 1; w < participants; ++w) slots_[w - 1]->ticket.Store(tag);
}

}  // namespace orb::detail
