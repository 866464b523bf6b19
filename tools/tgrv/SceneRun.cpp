#include "SceneRun.h"

#include "dynamics/RunLoop.h"

namespace tgrv {

RunOutcome RunSceneSteps(orb::Stepper& engine, orb::Global& g, const orb::LawSettings& s, std::int64_t steps,
                         const std::vector<RunObserver*>& observers, const orb::StopWatch* until) {
  RunOutcome outcome;
  if (steps <= 0) return outcome;  // a run makes at least one step
  const orb::RunResult run = orb::RunScene(
      engine, g, [&s] { return s; },
      [steps, &observers, &g, until, &outcome](std::int64_t made) {
        if (until) outcome.event = until->Check(g, made);
        // Progress only every kRunReportStride-th step and after the last
        // one, so that a terminal is not written to for every step.
        const bool last = made == steps || outcome.event;
        const bool report = made % kRunReportStride == 0 || last;
        for (RunObserver* observer : observers) {
          observer->StepMade(made, g);
          if (report) observer->StepsDone(made, last ? made : steps);
        }
        return last ? orb::RunControl::Stop : orb::RunControl::GoOn;
      });
  outcome.stepsDone = run.steps;
  if (run.end == orb::RunEnd::FloatFault) outcome.failedStep = run.steps + 1;
  return outcome;
}

}  // namespace tgrv
