#include "SceneRun.h"

#include <algorithm>

#include "dynamics/StepScene.h"

namespace tgrv {

RunOutcome RunSceneSteps(orb::Stepper& engine, orb::Global& g, const orb::LawSettings& s, std::int64_t steps,
                         RunObserver* observer) {
  RunOutcome outcome;
  while (outcome.stepsDone < steps) {
    // Steps run in blocks between reports, so the observer costs nothing per step.
    const std::int64_t blockEnd = std::min(steps, outcome.stepsDone + kRunReportStride);
    for (; outcome.stepsDone < blockEnd; ++outcome.stepsDone) {
      if (orb::StepScene(engine, g, s) != orb::StepResult::Ok) {
        outcome.failedStep = outcome.stepsDone + 1;
        return outcome;
      }
    }
    if (observer) observer->StepsDone(outcome.stepsDone, steps);
  }
  return outcome;
}

}  // namespace tgrv
