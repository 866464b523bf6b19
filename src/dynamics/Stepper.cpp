#include "dynamics/Stepper.h"

#include <algorithm>
#include <cfenv>

#include "dynamics/FloatFaultGuard.h"
#include "dynamics/ForcePass.h"
#include "dynamics/WorkerPool.h"

namespace orb {

// The affinity mask is read once: an engine keeps the thread count it was
// made with when "automatic".
Stepper::Stepper()
    : work_(std::make_unique<detail::ForceWork>()),
      pool_(std::make_unique<detail::WorkerPool>()),
      cores_(detail::CoreCount()) {}

Stepper::~Stepper() {
  const std::lock_guard<std::mutex> lock(mutex_);
  DropPassAhead();
}

int Stepper::ResolvedThreads() const {
  return std::min(threadSetting_ >= 1 ? threadSetting_ : cores_, detail::MaxStepThreads);
}

void Stepper::PreparePass(const Global& g, const LawSettings& s) {
  detail::PreparePass(*work_, g, s, ResolvedThreads());
  lastThreadCount_ = work_->threads;
}

void Stepper::DropPassAhead() {
  if (!passAhead_) return;
  passAhead_ = false;
  work_->nextChunk.store(work_->chunks, std::memory_order_relaxed);
  pool_->Wait();
}

int Stepper::ComputeForces(const Global& g, const LawSettings& s, TaonArray<Extended>& fx, TaonArray<Extended>& fy,
                           TaonArray<Extended>& fz) {
  const std::lock_guard<std::mutex> lock(mutex_);
  detail::ForceWork& w = *work_;
  int flags = 0;
  if (passAhead_ && detail::SameInputs(w, g, s)) {
    // The pass started after the last step read what this step would read:
    // its terms are this step's, bit for bit. Take the pairs still waiting.
    passAhead_ = false;
    ++passesTakenUp_;
    detail::PairJob(&w, 0);
    pool_->Wait();
    flags = w.formingFlags;
  } else {
    DropPassAhead();
    PreparePass(g, s);
    pool_->SetSize(ResolvedThreads());
    pool_->Run(w.threads, detail::PairJob, &w);
  }
  for (int t = 1; t < w.threads; ++t) flags |= w.flags[t];
  detail::SumForces(w, fx, fy, fz);
  return flags;
}

void Stepper::StartNextForcePass(const Global& g, const LawSettings& s) {
  const std::lock_guard<std::mutex> lock(mutex_);
  detail::ForceWork& w = *work_;
  DropPassAhead();
  // A scene too small to share is left to the step's own thread.
  int present = 0;
  for (int k = 1, last = std::min(g.TaonCount, MaxTaons); k <= last; ++k) present += g.TaonPresent[k] != 0;
  if (detail::ThreadsFor(present * (present - 1) / 2, s, ResolvedThreads()) <= 1) return;
  {
    // The step forms the constants in the default environment and fails on
    // what that raises: so here, with the flags kept for the step.
    const FloatFaultGuard guard;
    PreparePass(g, s);
    w.formingFlags = std::fetestexcept(FloatFaultGuard::FaultFlags);
  }
  pool_->SetSize(ResolvedThreads());
  pool_->Start(w.threads, detail::PairJob, &w);
  passAhead_ = true;
}

void Stepper::SetThreads(int n) {
  const std::lock_guard<std::mutex> lock(mutex_);
  threadSetting_ = n;
}

int Stepper::Threads() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return ResolvedThreads();
}

int Stepper::LastStepThreadCount() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return lastThreadCount_;
}

long long Stepper::PassesTakenUp() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return passesTakenUp_;
}

}  // namespace orb
