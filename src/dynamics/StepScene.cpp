#include "dynamics/StepScene.h"

#include "dynamics/FloatFaultGuard.h"

namespace orb {

Extended DampingFactor(const LawSettings& s) { return s.Cool ? 0.99L : 1; }

// The engine computes the whole step (see ForcePass.h: the forces at the
// positions of the start of the step, then the motion of every taon from its
// next-step values), and the state keeps it only when no thread met a fault
// and every value is finite; otherwise the state is left as it was, to the
// last bit. A quiet NaN among the inputs raises no flag, so the values
// themselves are checked too.
StepResult StepScene(Stepper& engine, Global& g, const LawSettings& s) {
  const FloatFaultGuard guard;
  return engine.Step(g, s) ? StepResult::Ok : StepResult::FloatFault;
}

}  // namespace orb
