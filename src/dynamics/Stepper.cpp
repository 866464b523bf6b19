#include "dynamics/Stepper.h"

#include <algorithm>
#include <cfenv>

#include "dynamics/FloatFaultGuard.h"
#include "dynamics/ForcePass.h"
#include "threads/Clocks.h"
#include "threads/CountCalibration.h"
#include "threads/CpuBudget.h"
#include "threads/ThreadCount.h"
#include "threads/WorkerTeam.h"

namespace orb {

namespace {

// A fixed count shares a scene only where every thread gets this many pairs.
constexpr int MinPairsPerThread = 8;
// The least share of a pass worth a thread of its own under the automatic
// setting: what handing it over and taking it back costs (a wake-up, the
// task claims, the terms fetched from other processors' caches), a few
// times over. bench/README.md gives the figures.
constexpr long long LeastShareNs = 20'000;

int MostThreadsAllowed() { return std::min(threads::AllowedProcessors(), detail::MaxStepThreads); }

// What the automatic count depends on besides the processors.
std::uint64_t WorkKey(int pairCount, const LawSettings& s) {
  return static_cast<std::uint64_t>(pairCount) | static_cast<std::uint64_t>(s.formula) << 16 |
         static_cast<std::uint64_t>(s.LeaveOutT1) << 20 | static_cast<std::uint64_t>(s.LeaveOutT2) << 21 |
         static_cast<std::uint64_t>(s.LeaveOutT3) << 22 | std::uint64_t{1} << 23;
}

}  // namespace

Stepper::Stepper()
    : work_(std::make_unique<detail::ForceWork>()),
      team_(std::make_unique<threads::WorkerTeam>(detail::PassJob, work_.get())),
      calibration_(std::make_unique<threads::CountCalibration>()),
      machineThreads_(MostThreadsAllowed()) {}

Stepper::~Stepper() {
  const std::lock_guard<std::mutex> lock(mutex_);
  DropPassAhead();
}

int Stepper::CountForWork(int pairCount, const LawSettings& s) const {
  return threads::ThreadsForWork(machineThreads_, static_cast<long long>(pairCount) * detail::PairCostNs(s),
                                 LeastShareNs);
}

int Stepper::ChooseThreads(int pairCount, const LawSettings& s) {
  passCalibrates_ = false;
  if (threadSetting_ >= 1) return std::clamp(pairCount / MinPairsPerThread, 1, threadSetting_);
  const std::uint64_t key = WorkKey(pairCount, s);
  if (key != workKey_) {
    // New work: the processors are read again, the rule's count is the
    // team's size, and the first steps calibrate the count within it.
    workKey_ = key;
    machineThreads_ = MostThreadsAllowed();
    ruleThreads_ = CountForWork(pairCount, s);
    calibration_->Start(ruleThreads_);
  }
  passCalibrates_ = !calibration_->Done();
  const int count = calibration_->Next();
  if (!passCalibrates_ && count != automaticThreads_) {
    ++threadChanges_;
    automaticThreads_ = count;
  }
  return count;
}

int Stepper::RuleThreads(const Global& g, const LawSettings& s) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return CountForWork(detail::PairCountOf(g), s);
}

void Stepper::BeginPass(int threads) {
  detail::ForceWork& w = *work_;
  threads = std::clamp(threads, 1, detail::MaxStepThreads);
  // A pass on one thread leaves the team as it is, for the next pass that
  // needs it.
  if (threads > 1) {
    team_->SetSize(threadSetting_ >= 1 ? threads : std::max(threads, ruleThreads_));
    detail::MakeThreadTerms(w, threads);
  }
  detail::PlanTasks(w, threads);
  lastThreadCount_ = w.threads;
  passStartNs_ = threads::SteadyNs();
  if (w.threads > 1) team_->Start(w.threads, w.pass);
}

void Stepper::FinishPass() {
  detail::AwaitTasks(*work_, detail::TaskCount(*work_));
  // Integer arithmetic only: a step's floating-point flags are the law's.
  const std::int64_t ns = threads::SteadyNs() - passStartNs_;
  recentPassNs_ = recentPassNs_ == 0 ? ns : recentPassNs_ + (ns - recentPassNs_) / 8;
}

void Stepper::DropPassAhead() {
  if (!passAhead_) return;
  passAhead_ = false;
  detail::AwaitTasks(*work_, detail::AbandonPass(*work_));
}

bool Stepper::Step(Global& g, const LawSettings& s) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // A calibration times what a step costs its caller: with a pass started
  // ahead, what is left of it.
  const std::int64_t enteredNs = threads::SteadyNs();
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
    detail::PrepareStepPass(w, g, s);
    BeginPass(ChooseThreads(w.pairCount, s));
    detail::PassJob(&w, 0, w.pass);
    FinishPass();
  }
  if (passCalibrates_) calibration_->Record(threads::SteadyNs() - enteredNs);
  if (detail::PassFailed(w) || FloatFaultGuard::Faulted()) {
    detail::Unpublish(w, g);
    return false;
  }
  detail::FinishPublishing(w, g);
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
  f.threadChanges = threadChanges_;
  f.recentStepSeconds = static_cast<double>(recentPassNs_) * 1e-9;
  return f;
}

}  // namespace orb
