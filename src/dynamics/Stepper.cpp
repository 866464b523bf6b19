#include "dynamics/Stepper.h"

#include <algorithm>
#include <cfenv>
#include <chrono>

#include "dynamics/Clocks.h"
#include "dynamics/CpuBudget.h"
#include "dynamics/FloatFaultGuard.h"
#include "dynamics/ForcePass.h"
#include "dynamics/OtherLoad.h"
#include "dynamics/ThreadPolicy.h"
#include "dynamics/WorkerPool.h"

namespace orb {

namespace {

using std::chrono::nanoseconds;

// A fixed count shares a scene only where every thread gets this many pairs.
constexpr int MinPairsPerThread = 8;
// The automatic setting gives a thread at least this much work, and starts
// its search where every thread gets the second.
constexpr long long LeastWorkPerThreadNs = 10'000;
constexpr long long FirstWorkPerThreadNs = 25'000;
// How often the automatic setting looks at what other programs keep busy (a
// read of /proc/stat, some microseconds),
// and how many processors (in thousandths) make the machine count as shared
// and, once shared, quiet again.
constexpr std::int64_t LoadSampleNs = 100'000'000;
constexpr int SharedFromMilliCpus = 1000;
constexpr int QuietBelowMilliCpus = 500;

}  // namespace

// The machine's processors are read once: an engine keeps the budget it was
// made with.
Stepper::Stepper()
    : work_(std::make_unique<detail::ForceWork>()),
      pool_(std::make_unique<detail::WorkerPool>()),
      policy_(std::make_unique<detail::ThreadPolicy>()),
      otherLoad_(std::make_unique<detail::OtherLoad>()),
      machineThreads_(std::min(detail::MachineThreads(), detail::MaxStepThreads)) {
  // The first sample only starts the count: taken now, the next one tells.
  // Until then, the programs running at this moment are the guess.
  otherLoad_->SampleNow();
  lastLoadSampleNs_ = detail::SteadyNs();
  otherCpus_ = otherLoad_->RunningOthers();
  policy_->SetShared(otherCpus_ >= SharedFromMilliCpus / 1000);
}

Stepper::~Stepper() {
  const std::lock_guard<std::mutex> lock(mutex_);
  DropPassAhead();
}

int Stepper::ChooseThreads(int pairCount, const LawSettings& s) {
  if (threadSetting_ >= 1) {
    chosenByPolicy_ = false;
    return std::clamp(pairCount / MinPairsPerThread, 1, threadSetting_);
  }
  chosenByPolicy_ = true;
  const long long work = static_cast<long long>(pairCount) * detail::PairCostNs(s);
  const int cap = static_cast<int>(std::clamp<long long>(work / LeastWorkPerThreadNs, 1, machineThreads_));
  // On a shared machine the search starts from the processors left free, or
  // from the top where fewer are left than half: the kernel then shares each
  // processor between its programs, so more threads get more of them, and
  // what brings the count down is the bound on processor time, which a trial
  // applies whatever the noise of its passes. (A climb has to beat that
  // noise at each count, and beside 15 busy programs seldom did.)
  const int left = machineThreads_ - otherCpus_;
  const int startAtMost = policy_->Shared() && left >= machineThreads_ / 2 ? std::min(cap, left) : cap;
  const int start = static_cast<int>(std::clamp<long long>(work / FirstWorkPerThreadNs, 1, startAtMost));
  const std::uint64_t key = static_cast<std::uint64_t>(pairCount) | static_cast<std::uint64_t>(s.formula) << 16 |
                            static_cast<std::uint64_t>(s.LeaveOutT1) << 20 |
                            static_cast<std::uint64_t>(s.LeaveOutT2) << 21 |
                            static_cast<std::uint64_t>(s.LeaveOutT3) << 22;
  return policy_->Choose(cap, key, start);
}

void Stepper::BeginPass(int threads) {
  detail::ForceWork& w = *work_;
  threads = std::clamp(threads, 1, detail::MaxStepThreads);
  // The automatic setting keeps a thread for every processor once it needs
  // any, since its count changes as it goes; a fixed setting keeps its own.
  const int poolSize = threads == 1 ? pool_->Size() : chosenByPolicy_ ? machineThreads_ : threads;
  poolJustMade_ = poolSize != pool_->Size();
  detail::MakeThreadTerms(w, std::max(poolSize, threads));
  if (poolJustMade_) pool_->SetSize(poolSize);
  // What a pass costs in processor time, measured from the start of the
  // pass before to its own: the caller's and each worker's
  // (ForceWork::measureCpu), with what they spend between the passes.
  w.measureCpu.store(chosenByPolicy_ && policy_->WantsProcessorTime(), std::memory_order_relaxed);
  detail::PlanTasks(w, threads);
  passCpuNs_ = -1;
  if (w.measureCpu.load(std::memory_order_relaxed)) {
    const std::int64_t now = detail::ThreadCpuNs();
    if (measuredPass_ != 0 && measuredPass_ == w.pass - 1) passCpuNs_ = now - cpuAtPassStartNs_;
    cpuAtPassStartNs_ = now;
    measuredPass_ = w.pass;
  }
  lastThreadCount_ = w.threads;
  passStartNs_ = detail::SteadyNs();
  // Integer arithmetic only: a step's floating-point flags are the law's.
  if (lastFinishNs_ != 0) gapNs_ += (passStartNs_ - lastFinishNs_ - gapNs_) / 5;
  // Workers spin through the usual pause between two passes (the end of the
  // last tasks and the caller's serial part of a step, some microseconds)
  // and sleep through a longer one.
  pool_->SetIdleSpin(nanoseconds(std::clamp<std::int64_t>(3 * gapNs_, 10'000, 50'000)));
  pool_->Start(w.threads, detail::PassJob, &w, w.pass);
}

void Stepper::FinishPass() {
  detail::ForceWork& w = *work_;
  // Once the caller's own tasks are done, what is left is the other threads'
  // last tasks: it spins about as long as one takes, then sleeps.
  detail::AwaitTasks(w, detail::TaskCount(w), nanoseconds(20'000));
  // The time until the caller has the pass back, its own wake-up included
  // (what more threads cost on a busy machine shows there), per call of the
  // maths library, so that a scene getting cheaper as it spreads out does
  // not look like a machine getting quieter.
  const std::int64_t back = detail::SteadyNs();
  recentPassNs_ = recentPassNs_ == 0 ? back - passStartNs_ : recentPassNs_ + (back - passStartNs_ - recentPassNs_) / 8;
  const long long calls = std::max(1LL, detail::PassCalls(w));
  // The workers' part of the last cycle: what they counted as they joined
  // this pass.
  std::int64_t workerCpu = -1;
  if (w.measureCpu.load(std::memory_order_relaxed)) {
    const std::int64_t counted = detail::WorkerCpuCountedNs(w);
    if (finishedMeasuredPass_ != 0 && finishedMeasuredPass_ == w.pass - 1) workerCpu = counted - workerCpuAtFinishNs_;
    workerCpuAtFinishNs_ = counted;
    finishedMeasuredPass_ = w.pass;
  }
  if (chosenByPolicy_ && !poolJustMade_) {
    const std::int64_t cpu =
        passCpuNs_ >= 0 && workerCpu >= 0 ? (passCpuNs_ + workerCpu) * 1024 / calls : -1;
    policy_->Record(lastThreadCount_, (back - passStartNs_) * 1024 / calls, cpu);
  }
  if (chosenByPolicy_ && back - lastLoadSampleNs_ >= LoadSampleNs) {
    lastLoadSampleNs_ = back;
    const int others = otherLoad_->SampleNow();
    if (others >= 0) {
      otherCpus_ = (others + 500) / 1000;
      policy_->SetShared(others >= (policy_->Shared() ? QuietBelowMilliCpus : SharedFromMilliCpus));
    }
  }
  lastFinishNs_ = back;
}

void Stepper::DropPassAhead() {
  if (!passAhead_) return;
  passAhead_ = false;
  detail::AwaitTasks(*work_, detail::AbandonPass(*work_), nanoseconds(20'000));
  lastFinishNs_ = detail::SteadyNs();
}

bool Stepper::Step(Global& g, const LawSettings& s) {
  const std::lock_guard<std::mutex> lock(mutex_);
  detail::ForceWork& w = *work_;
  ++steps_;
  bool ready = false;
  if (passAhead_) {
    if (detail::SameForceInputs(w, g, s)) {
      // The pass started after the last step read what this step reads: its
      // forces are this step's, bit for bit. Take the tasks still waiting.
      passAhead_ = false;
      ++passesTakenUp_;
      detail::PassJob(&w, 0, w.pass);
      FinishPass();
      if (!detail::SameMotionInputs(w, g, s)) detail::MoveFromState(w, g, s);
      ready = true;
    } else {
      DropPassAhead();
    }
  }
  if (!ready) {
    detail::PreparePass(w, g, s);
    BeginPass(ChooseThreads(w.pairCount, s));
    detail::PassJob(&w, 0, w.pass);
    FinishPass();
  }
  if (detail::PassFailed(w) || FloatFaultGuard::Faulted()) return false;
  detail::Publish(w, g);
  return true;
}

void Stepper::StartNextForcePass(const Global& g, const LawSettings& s) {
  const std::lock_guard<std::mutex> lock(mutex_);
  detail::ForceWork& w = *work_;
  DropPassAhead();
  const int threads = ChooseThreads(detail::PairCountOf(g), s);
  if (threads <= 1) return;  // no other thread to start it on
  {
    // The step forms the constants in the default environment and fails on
    // what that raises: so here, with the flags kept for the step.
    const FloatFaultGuard guard;
    detail::PreparePass(w, g, s);
    detail::CopyMotionInputs(w, g);
    w.formingFlags = std::fetestexcept(FloatFaultGuard::FaultFlags);
  }
  BeginPass(threads);
  passAhead_ = true;
}

void Stepper::SetThreads(int n) {
  const std::lock_guard<std::mutex> lock(mutex_);
  threadSetting_ = n >= 1 ? std::min(n, detail::MaxStepThreads) : 0;
}

int Stepper::ThreadSetting() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return threadSetting_;
}

int Stepper::MachineThreads() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return machineThreads_;
}

int Stepper::Threads() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return threadSetting_ >= 1 ? threadSetting_ : machineThreads_;
}

int Stepper::LastStepThreadCount() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return lastThreadCount_;
}

long long Stepper::PassesTakenUp() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return passesTakenUp_;
}

StepperFigures Stepper::Figures() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  StepperFigures f;
  f.threadSetting = threadSetting_;
  f.machineThreads = machineThreads_;
  f.threadsInUse = lastThreadCount_;
  f.steps = steps_;
  f.passesTakenUp = passesTakenUp_;
  f.threadChanges = policy_->Changes();
  f.recentStepSeconds = static_cast<double>(recentPassNs_) * 1e-9;
  return f;
}

}  // namespace orb
