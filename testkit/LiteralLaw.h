#pragma once

#include "dynamics/StepScene.h"
#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

// The pair law and the step written term by term, with every power taken by
// Power and every force component summed on its own: the reference that the
// fast law and step of the program must match bit for bit. Used only by tests
// and benchmarks.
namespace orb::literal {

// exp(exponent * ln base).
Extended Power(Extended base, Extended exponent);

// One component of the force on present taon k, evaluated as written.
Extended ForceX(const Global& g, const LawSettings& s, int k);
Extended ForceY(const Global& g, const LawSettings& s, int k);
Extended ForceZ(const Global& g, const LawSettings& s, int k);

// One step as written, with the program's handling of faults: a step that
// faults or would publish a non-finite value changes nothing.
StepResult StepScene(Global& g, const LawSettings& s);

}  // namespace orb::literal
