#pragma once

#include <cstdint>
#include <optional>

#include "model/Extended.h"
#include "model/Global.h"

namespace orb {

struct Pixel {
  std::int32_t x, y;
};

// Fills RotMatrix from the spin angles.
void BuildSpinMatrix(Global& g);

// Fills RotMatrix from the view angles.
void BuildViewMatrix(Global& g);

// The pixel of a rotated point (x', z'), halves rounded to even; nothing
// when the position is not finite.
std::optional<Pixel> ProjectToScreen(const Global& g, Extended xr, Extended zr);

// Turns plot points 1..N in place by RotMatrix and projects them.
void RotateAndProjectPoints(Global& g, int N);

// The projection half of the taon drawing: view matrix, then rotate and
// project every present taon into RotX..RotZ and ScreenX, ScreenY.
void ProjectTaons(Global& g);

// CenterX, CenterY from the window's outer width and the bottom panel's top.
void ComputeCenter(Global& g, int outerWidth, int panTop);

}  // namespace orb
