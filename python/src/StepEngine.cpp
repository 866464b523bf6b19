#include "StepEngine.h"

#include <mutex>

#include "dynamics/StepThreads.h"

namespace orb::python {

StepResult StepWithEngine(StepEngine& /*engine*/, int threads, Global& g, const LawSettings& s) {
  // The process-wide engine has one thread setting: the setting and the step
  // that uses it stay together while scenes step on several Python threads.
  static std::mutex engineMutex;
  const std::lock_guard<std::mutex> lock(engineMutex);
  SetStepThreads(threads);
  return StepScene(g, s);
}

}  // namespace orb::python
