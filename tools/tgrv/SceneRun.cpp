#include "SceneRun.h"

#include "dynamics/RunLoop.h"

namespace tgrv {

RunOutcome RunSceneSteps(orb::Stepper& engine, orb::Global& g, const orb::LawSettings& s, std::int64_t steps,
                         const std::vector<RunObserver*>& observers) {
  RunOutcome outcome;
  if (steps <= 0) return outcome;  // a run makes at least one step
  const orb::RunResult run = orb::RunScene(
      engine, g, [&s] { return s; },
      [steps, &observers, &g](std::int64_t made) {
        // Progress only every kRunReportStride-th step and after the last
        // one, so that a terminal is not written to for every step.
        const bool report = made % kRunReportStride == 0 || made == steps;
        for (RunObserver* observer : observers) {
          observer->StepMade(made, g);
          if (report) observer->StepsDone(made, steps);
        }
        return made < steps ? orb::RunControl::GoOn : orb::RunControl::Stop;
      });
  outcome.stepsDone = run.steps;
  if (run.end == orb::RunEnd::FloatFault) outcome.failedStep = run.steps + 1;
  return outcome;
}

}  // namespace tgrv
