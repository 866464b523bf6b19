#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "dynamics/Stepper.h"
#include "model/Global.h"
#include "model/LawSettings.h"
#include "session/StopWatch.h"

namespace orb::python {

// How a call of SceneCore::Step ended.
struct StepRun {
  std::int64_t stepsDone = 0;  // complete steps
  bool faulted = false;        // step stepsDone + 1 faulted and was discarded whole
  bool interrupted = false;    // the caller asked to stop before step stepsDone + 1
  std::optional<StopEvent> event;  // the event the call stopped at, if it did
};

// One Python scene: its state and the engine that steps it. Plain C++, so the
// binding's rules (the GIL, numpy, exceptions) stay in the binding.
class SceneCore {
 public:
  explicit SceneCore(const Global& g);
  // The same state with an engine of its own: scenes never share one.
  SceneCore(const SceneCore& other);
  SceneCore& operator=(const SceneCore&) = delete;

  // The scene's state, to read and change between steps.
  Global& State() { return g_; }
  const Global& State() const { return g_; }

  // Makes up to n steps as the window's run makes them, counting them in
  // StepCount; stops at the first step that faults (the state then holds the
  // last good step) or when keepGoing, asked before every step, says no.
  // With a watch (already started), also after the first step after which
  // its condition holds, the step named by the step counter.
  StepRun Step(std::int64_t n, const LawSettings& s, int threads, const std::function<bool()>& keepGoing,
               const StopWatch* until = nullptr);

  // The engine, for a run that steps this state itself (a twin run).
  Stepper& Engine() { return *engine_; }

 private:
  Global g_;
  std::unique_ptr<Stepper> engine_;
};

}  // namespace orb::python
