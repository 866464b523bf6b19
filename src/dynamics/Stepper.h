#pragma once

#include <memory>
#include <mutex>

#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb {

namespace detail {
struct ForceWork;
class WorkerPool;
}  // namespace detail

enum class StepResult;  // StepScene.h

// The step engine: everything a step needs besides the scene. It owns the
// threads a step shares its force pass among, the buffers of that pass and
// the pass started ahead of the next step; whoever owns the engine (the
// window, tgrv, a test) decides how many threads it may use. Engines share
// nothing, so two of them may step two scenes on two threads at once; calls
// on one engine from several threads are served one at a time.
class Stepper {
 public:
  // An engine with one thread per core the process may run on (at most 16).
  Stepper();
  ~Stepper();
  Stepper(const Stepper&) = delete;
  Stepper& operator=(const Stepper&) = delete;

  // Sets how many threads a step may share its force pass among: n >= 1 at
  // most n (1: the calling thread alone), n <= 0 one per core (the default).
  // The result does not depend on this, to the last bit.
  void SetThreads(int n);

  // The most threads a step may use under the current setting.
  int Threads() const;

  // How many threads the force pass of the last step ran on: a small scene is
  // not worth waking the others for.
  int LastStepThreadCount() const;

  // How many steps so far took up a pass started ahead by StartNextForcePass.
  long long PassesTakenUp() const;

  // Starts the force pass of the next step on the engine's threads, from the
  // state as it stands, and returns at once, so that the caller's work until
  // that step (a run's drawing, listing and message processing) overlaps it.
  // The next StepScene on this engine takes the pass up when the positions,
  // presence flags, parameters and law settings it reads are still those,
  // bit for bit, and otherwise drops it and computes afresh: the step's
  // result is the same either way. For a scene too small to share, it does
  // nothing.
  void StartNextForcePass(const Global& g, const LawSettings& s);

 private:
  friend StepResult StepScene(Stepper& engine, Global& g, const LawSettings& s);

  // The three force components on every present taon at the current
  // positions, each summed over its partners in ascending order exactly as
  // ForceX, ForceY and ForceZ sum them, the pairs shared among the engine's
  // threads (or taken up from a pass started ahead on the same inputs).
  // Returns the fault flags (FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW) raised on
  // the other threads or while a pass started ahead formed its constants;
  // what the calling thread raises stays in its own flags.
  int ComputeForces(const Global& g, const LawSettings& s, TaonArray<Extended>& fx, TaonArray<Extended>& fy,
                    TaonArray<Extended>& fz);

  // The helpers below expect mutex_ to be held.
  int ResolvedThreads() const;
  void PreparePass(const Global& g, const LawSettings& s);
  // Lets a pass started ahead finish without visiting the pairs not yet taken.
  void DropPassAhead();

  mutable std::mutex mutex_;  // one force pass at a time; guards everything below
  // The pass's buffers before the pool, so that the workers are gone before
  // the buffers they work on.
  std::unique_ptr<detail::ForceWork> work_;
  std::unique_ptr<detail::WorkerPool> pool_;
  int cores_;
  int threadSetting_ = 0;
  int lastThreadCount_ = 1;
  bool passAhead_ = false;  // a pass started by StartNextForcePass, not yet taken up
  long long passesTakenUp_ = 0;
};

}  // namespace orb
