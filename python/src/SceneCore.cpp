#include "SceneCore.h"

namespace orb::python {

Global OpenedSceneState() {
  // The order of the window's creation, as tgrv run builds it too.
  Global g;
  ApplyStartDefaults(g);
  g.SpiralMode = 0;
  ApplyFinalDefaults(g);
  g.Stopped = 1;
  return g;
}

SceneCore::SceneCore(const Global& g) : g_(g), engine_(std::make_unique<StepEngine>()) {}

SceneCore::SceneCore(const SceneCore& other) : SceneCore(other.g_) {}

StepRun SceneCore::Step(std::int64_t n, const LawSettings& s, int threads, const std::function<bool()>& keepGoing) {
  StepRun run;
  // The window's run counts in 32 bits without sign and shows the count as a
  // signed integer; a long run wraps the same way here.
  auto counter = static_cast<std::uint32_t>(g_.StepCount);
  while (run.stepsDone < n) {
    if (keepGoing && !keepGoing()) {
      run.interrupted = true;
      break;
    }
    if (StepWithEngine(*engine_, threads, g_, s) != StepResult::Ok) {
      run.faulted = true;
      break;
    }
    g_.StepCount = static_cast<std::int32_t>(++counter);
    ++run.stepsDone;
  }
  return run;
}

}  // namespace orb::python
