#include "dynamics/RunLoop.h"

#include "dynamics/StepScene.h"

namespace orb {

RunResult RunScene(Stepper& engine, Global& g, const StepSettingsSource& settingsForStep,
                   const AfterStepCallback& afterStep) {
  RunResult result;
  for (;;) {
    // One reading serves the step and the pass started for the next one, so
    // that the pass fits the next step unless the settings change meanwhile.
    const LawSettings s = settingsForStep();
    if (StepScene(engine, g, s) == StepResult::FloatFault) {
      result.end = RunEnd::FloatFault;
      return result;
    }
    ++result.steps;
    engine.StartNextForcePass(g, s);
    if (afterStep(result.steps) == RunControl::Stop) {
      result.end = RunEnd::Stopped;
      return result;
    }
  }
}

}  // namespace orb
