#pragma once

#include "model/Global.h"

namespace orb {

// A state with the start defaults and the easy square built, Dt 0.001.
Global MakeEasySquareScene();

// A state with the start defaults and the tetra-spiral built.
Global MakeTetraSpiralScene();

// Sixty present taons: positions in a cube of side 3 at least 0.05 apart,
// small velocities, parameters 1, 2.718, 5, 10, 20 in every group, Dt 0.001.
// Deterministic: the same state on every call.
Global MakeSixtyTaonScene();

}  // namespace orb
