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
class WorkerPool;
class ThreadPolicy;
class OtherLoad;
}  // namespace detail

enum class StepResult;  // StepScene.h

// What an engine's steps came to so far, for a run to report.
struct StepperFigures {
  int threadSetting = 0;          // 0: automatic; otherwise the fixed count
  int machineThreads = 1;         // the most the automatic setting uses (MachineThreads)
  int threadsInUse = 1;           // threads the last step ran on
  std::int64_t steps = 0;         // steps computed, those that faulted included
  std::int64_t passesTakenUp = 0; // steps that took up a pass started ahead
  std::int64_t threadChanges = 0; // times the automatic setting settled on another count
  double recentStepSeconds = 0;   // recent wall time of a step's pass (a running mean)
};

// The step engine: everything a step needs besides the scene. It owns the
// threads a step shares its work among, the buffers of that work and the
// pass started ahead of the next step; whoever owns the engine (the window,
// tgrv, a Python scene, a test) sets how many threads it may use. Engines
// share nothing, so two of them may step two scenes on two threads at once;
// calls on one engine from several threads are served one at a time.
//
// Under the automatic setting the engine chooses the thread count of every
// step from the work (the pairs and the formula) and from the processors the
// machine gives the process, and adapts it as it runs: it times its own
// steps, backs off where more threads make a step slower (too many threads
// for the cores, another busy program) and tries more again later. Waiting
// threads spin briefly and then sleep, so they leave idle cores to others.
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
  // 16, as they were when the engine was made.
  int MachineThreads() const;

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
  // Lays out and starts the pass prepared in the work on `threads` threads;
  // the caller's share is left for it to take.
  void BeginPass(int threads);
  // Waits for the running pass to end and books it: its time for the
  // automatic setting.
  void FinishPass();
  // Lets a pass started ahead finish without visiting what was not yet taken.
  void DropPassAhead();

  mutable std::mutex mutex_;  // one pass at a time; guards everything below
  // The pass's buffers before the pool, so that the workers are gone before
  // the buffers they work on.
  std::unique_ptr<detail::ForceWork> work_;
  std::unique_ptr<detail::WorkerPool> pool_;
  std::unique_ptr<detail::ThreadPolicy> policy_;
  std::unique_ptr<detail::OtherLoad> otherLoad_;
  std::int64_t lastLoadSampleNs_ = 0;  // when the automatic setting last looked at the machine's load
  int otherCpus_ = 0;                  // the processors other programs kept busy, as last seen
  int machineThreads_;
  int threadSetting_ = 0;
  int lastThreadCount_ = 1;
  bool passAhead_ = false;  // a pass started by StartNextForcePass, not yet taken up
  bool chosenByPolicy_ = false;  // the running pass's count came from the policy
  bool poolJustMade_ = false;    // the running pass is the first on new threads
  std::int64_t passStartNs_ = 0, lastFinishNs_ = 0;
  // Where the pass's processor time counts: the caller's from the start of
  // the pass before to this pass's (-1: the pass before was not measured),
  // and its own at the start of the last pass measured, and that pass.
  std::int64_t passCpuNs_ = -1;
  std::int64_t cpuAtPassStartNs_ = 0;
  std::uint32_t measuredPass_ = 0;
  // The workers' counted processor time at the end of the last pass
  // measured, and that pass.
  std::int64_t workerCpuAtFinishNs_ = 0;
  std::uint32_t finishedMeasuredPass_ = 0;
  // Running mean of the time between two passes, which sets how long idle
  // workers spin.
  std::int64_t gapNs_ = 0;
  std::int64_t recentPassNs_ = 0;  // running mean of a pass's wall time
  std::int64_t steps_ = 0, passesTakenUp_ = 0;
};

}  // namespace orb
