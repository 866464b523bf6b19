#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb {

namespace detail {
struct ForceWork;
}  // namespace detail
namespace threads {
class WorkerTeam;
class CountCalibration;
}  // namespace threads

enum class StepResult;  // StepScene.h

// What an engine's steps came to so far, for a run to report.
struct StepperFigures {
  int threadSetting = 0;          // 0: automatic; otherwise the fixed count
  int machineThreads = 1;         // the most the automatic setting uses (MachineThreads)
  int threadsInUse = 1;           // threads the last step ran on
  std::int64_t steps = 0;         // steps computed, those that faulted included
  std::int64_t passesTakenUp = 0; // steps that took up a pass started ahead
  std::int64_t threadChanges = 0; // times the automatic count changed (with the work or the processors)
  double recentStepSeconds = 0;   // recent wall time of a step's pass (a running mean)
};

// The step engine: everything a step needs besides the scene. It owns the
// threads a step shares its work among, the buffers of that work and the
// pass started ahead of the next step; whoever owns the engine (the window,
// tgrv, a Python scene, a test) sets how many threads it may use. Engines
// share nothing, so two of them may step two scenes on two threads at once;
// calls on one engine from several threads are served one at a time.
//
// The automatic setting takes the processors this process may use (its
// affinity mask within its control group's quota), capped so that every
// thread gets enough pairs to outweigh handing them over (RuleThreads).
// It decides when the work (the pairs, the formula and its summands)
// changes, reading the processors again then: the first steps of that work
// try that count and its halves down to one thread, a few steps each, and
// keep the fastest (threads::CountCalibration), which then stays until the
// work changes again. So a run takes the load present when it starts into
// account, and nothing of the machine is sampled after. Waiting threads spin
// briefly and then block, so an idle engine uses no processor time.
class Stepper {
 public:
  // An engine under the automatic thread setting.
  Stepper();
  ~Stepper();
  Stepper(const Stepper&) = delete;
  Stepper& operator=(const Stepper&) = delete;

  // Sets the threads of every step: n >= 1 exactly n (at most 16; a scene of
  // a few taons is not worth sharing and runs on one), n <= 0 automatic (the
  // default). The result does not depend on this, to the last bit.
  void SetThreads(int n);

  // The setting: 0 for automatic, otherwise the fixed count (at most 16).
  int ThreadSetting() const;

  // The most threads the automatic setting uses: the processors of the
  // process's affinity mask within its control group's CPU quota, at most
  // 16, as they were when the engine was made or the work last changed.
  int MachineThreads() const;

  // The rule's count for a step of g under s: every processor of
  // MachineThreads, or fewer where the scene has too few pairs to give each
  // thread its share; 1 for a scene of a few taons. The automatic setting
  // calibrates within it.
  int RuleThreads(const Global& g, const LawSettings& s) const;

  // The most threads a step may use under the current setting.
  int Threads() const;

  // How many threads the last step ran on.
  int LastStepThreadCount() const;

  // How many steps so far took up a pass started ahead by StartNextForcePass.
  long long PassesTakenUp() const;

  // The engine's figures so far.
  StepperFigures Figures() const;

  // Starts the next step's work (the forces and the motion of every taon)
  // on the engine's threads, from the state as it stands, and returns at
  // once, so that the caller's work until that step (a run's drawing, listing
  // and message processing) overlaps it. The next StepScene on this engine
  // takes the pass up when the positions, presence flags, parameters and law
  // settings it reads are still those, bit for bit (and moves the taons again
  // when only the next-step values, Dt or "Cool" changed), and otherwise
  // drops it and computes afresh: the step's result is the same either way.
  // For a step that runs on one thread, it does nothing.
  void StartNextForcePass(const Global& g, const LawSettings& s);

 private:
  friend StepResult StepScene(Stepper& engine, Global& g, const LawSettings& s);

  // One step on the engine's threads: the forces and the motion of every
  // present taon, published into g unless a fault (on any thread, or in the
  // calling thread's flags) or a non-finite value discards it whole. True
  // when published.
  bool Step(Global& g, const LawSettings& s);

  // The helpers below expect mutex_ to be held.
  int ChooseThreads(int pairCount, const LawSettings& s);
  int CountForWork(int pairCount, const LawSettings& s) const;
  // Lays out and starts the pass prepared in the work on `threads` threads;
  // the caller's share is left for it to take.
  void BeginPass(int threads);
  // Waits for the running pass to end.
  void FinishPass();
  // Lets a pass started ahead finish without visiting what was not yet taken.
  void DropPassAhead();

  mutable std::mutex mutex_;  // one pass at a time; guards everything below
  // The pass's buffers before the team, so that the workers are gone before
  // the buffers they work on.
  std::unique_ptr<detail::ForceWork> work_;
  std::unique_ptr<threads::WorkerTeam> team_;
  std::unique_ptr<threads::CountCalibration> calibration_;
  int machineThreads_;
  int threadSetting_ = 0;
  int lastThreadCount_ = 1;
  // The work the automatic count was decided for, the rule's count for it
  // (the team's size), the count calibrated within it, and whether the
  // running pass is one of the calibration's.
  std::uint64_t workKey_ = 0;
  int ruleThreads_ = 1;
  int automaticThreads_ = 1;
  bool passCalibrates_ = false;
  bool passAhead_ = false;  // a pass started by StartNextForcePass, not yet taken up
  std::int64_t passStartNs_ = 0;
  std::int64_t recentPassNs_ = 0;  // running mean of a pass's wall time
  std::int64_t steps_ = 0, passesTakenUp_ = 0, threadChanges_ = 0;
};

}  // namespace orb
