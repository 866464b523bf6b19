#include "SceneCore.h"

#include "dynamics/RunLoop.h"

namespace orb::python {

SceneCore::SceneCore(const Global& g) : g_(g), engine_(std::make_unique<Stepper>()) {}

SceneCore::SceneCore(const SceneCore& other) : SceneCore(other.g_) {}

StepRun SceneCore::Step(std::int64_t n, const LawSettings& s, int threads, const std::function<bool()>& keepGoing,
                        const StopWatch* until) {
  StepRun run;
  if (n <= 0) return run;
  if (keepGoing && !keepGoing()) {
    run.interrupted = true;
    return run;
  }
  engine_->SetThreads(threads);
  // The window's run counts in 32 bits without sign and shows the count as a
  // signed integer; a long run wraps the same way here.
  auto counter = static_cast<std::uint32_t>(g_.StepCount);
  const RunResult result = RunScene(
      *engine_, g_, [&s] { return s; },
      [&](std::int64_t made) {
        g_.StepCount = static_cast<std::int32_t>(++counter);
        run.stepsDone = made;
        if (until && (run.event = until->Check(g_, g_.StepCount))) return RunControl::Stop;
        if (made == n) return RunControl::Stop;
        if (keepGoing && !keepGoing()) {
          run.interrupted = true;
          return RunControl::Stop;
        }
        return RunControl::GoOn;
      });
  run.faulted = result.end == RunEnd::FloatFault;
  return run;
}

}  // namespace orb::python
