#pragma once

#include <cstdint>
#include <functional>

#include "dynamics/Stepper.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb {

// What the per-step callback of a run answers.
enum class RunControl { GoOn, Stop };

// How a run ended.
enum class RunEnd {
  // The per-step callback answered Stop.
  Stopped,
  // A step met a floating-point fault and was discarded whole: the state
  // holds the last good step.
  FloatFault,
};

// What a run came to: how it ended and how many good steps it made.
struct RunResult {
  RunEnd end = RunEnd::Stopped;
  std::int64_t steps = 0;
};

// Gives the law settings for the next step, as they stand when it is asked.
using StepSettingsSource = std::function<LawSettings()>;
// Called after every good step with the steps made so far in this run.
using AfterStepCallback = std::function<RunControl(std::int64_t stepsMade)>;

// Steps g on the engine until afterStep answers Stop or a step faults. Before
// each step it asks settingsForStep for that step's settings; after a good
// step it starts the next force pass ahead with them, so that afterStep's
// work (a window's drawing and message processing) overlaps it, and then
// asks afterStep whether to go on. A run makes at least one step.
RunResult RunScene(Stepper& engine, Global& g, const StepSettingsSource& settingsForStep,
                   const AfterStepCallback& afterStep);

}  // namespace orb
