#include "dynamics/WorkerPool.h"

#include <chrono>

namespace orb::detail {

namespace {

// How long a thread waits busily before it sleeps. In a run the window draws,
// lists and handles its messages between two steps, now and then repainting
// the view or the listing (a few hundred microseconds): a worker that slept
// through that would cost the next step its wake-up, tens of microseconds
// before it takes its first pair. A pause longer than this (a stopped run, a
// dialog) lets the workers sleep.
constexpr auto SpinTime = std::chrono::milliseconds(1);

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Waits until value differs from old; returns the new value.
template <class T>
T AwaitChange(const std::atomic<T>& value, T old) {
  const auto until = std::chrono::steady_clock::now() + SpinTime;
  for (int round = 1;; ++round) {
    const T now = value.load(std::memory_order_acquire);
    if (now != old) return now;
    Relax();
    if (round % 64 == 0 && std::chrono::steady_clock::now() >= until) break;
  }
  for (;;) {
    value.wait(old, std::memory_order_acquire);
    const T now = value.load(std::memory_order_acquire);
    if (now != old) return now;
  }
}

}  // namespace

WorkerPool::~WorkerPool() { StopAll(); }

void WorkerPool::StopAll() {
  stopping_.store(true, std::memory_order_release);
  for (auto& slot : slots_) {
    slot->ticket.fetch_add(1, std::memory_order_release);
    slot->ticket.notify_one();
  }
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

void WorkerPool::Work(Slot& slot, int worker) {
  std::uint32_t seen = 0;  // tickets start at 0 and only Run or StopAll move them
  for (;;) {
    seen = AwaitChange(slot.ticket, seen);
    if (stopping_.load(std::memory_order_acquire)) return;
    job_(context_, worker);
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
  }
}

void WorkerPool::Start(int participants, Job job, void* context) {
  if (participants > Size()) participants = Size();
  job_ = job;
  context_ = context;
  pending_.store(participants > 1 ? participants - 1 : 0, std::memory_order_relaxed);
  for (int w = 1; w < participants; ++w) {
    Slot& slot = *slots_[w - 1];
    slot.ticket.fetch_add(1, std::memory_order_release);
    slot.ticket.notify_one();
  }
}

void WorkerPool::Wait() {
  for (int left = pending_.load(std::memory_order_acquire); left != 0;
       left = pending_.load(std::memory_order_acquire))
    AwaitChange(pending_, left);
}

void WorkerPool::Run(int participants, Job job, void* context) {
  if (participants > Size()) participants = Size();
  if (participants <= 1) {
    job(context, 0);
    return;
  }
  Start(participants, job, context);
  job(context, 0);
  Wait();
}

}  // namespace orb::detail
