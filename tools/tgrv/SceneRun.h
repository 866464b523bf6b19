#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dynamics/Stepper.h"
#include "model/Global.h"
#include "model/LawSettings.h"
#include "session/StopWatch.h"

namespace tgrv {

// Told about a run as it goes, from within the run loop; each call does
// nothing unless overridden.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // After every good step: the steps made so far and the state they left.
  virtual void StepMade(std::int64_t /*made*/, const orb::Global& /*g*/) {}
  // After every kRunReportStride-th step and after the last: how far the run has come.
  virtual void StepsDone(std::int64_t /*done*/, std::int64_t /*total*/) {}
};

inline constexpr std::int64_t kRunReportStride = 64;

// How a run ended.
struct RunOutcome {
  std::int64_t stepsDone = 0;   // complete steps
  std::int64_t failedStep = 0;  // 1-based number of the step that faulted; 0 when none did
  std::optional<orb::StopEvent> event;  // the event the run stopped at, if it did
  bool Faulted() const { return failedStep != 0; }
};

// Makes `steps` steps on the engine with the given settings through the run
// loop (RunScene), stopping at the first one that faults; the state then
// holds the last good step, since a faulting step is discarded whole. Each
// observer is told of every step in turn, in the order given. With a watch
// (started on the state before the run), the run also stops after the first
// step after which its condition holds; observers are told of that step.
RunOutcome RunSceneSteps(orb::Stepper& engine, orb::Global& g, const orb::LawSettings& s, std::int64_t steps,
                         const std::vector<RunObserver*>& observers = {}, const orb::StopWatch* until = nullptr);

}  // namespace tgrv
