#pragma once

#include "dynamics/Stepper.h"
#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb {

// What one step came to.
enum class StepResult {
  Ok,
  // An invalid operation, a division by zero, an overflow or a non-finite
  // result: the step was discarded whole and the state is as before it.
  FloatFault,
};

// 0.99 while "Cool" is on, 1 otherwise.
Extended DampingFactor(const LawSettings& s);

// Advances every present taon by Dt (semi-implicit Euler, all taons at once)
// on the engine's threads and publishes the result into the current and plot
// arrays.
StepResult StepScene(Stepper& engine, Global& g, const LawSettings& s);

}  // namespace orb
