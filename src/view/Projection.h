#pragma once

#include <cstdint>
#include <optional>

#include "model/Extended.h"
#include "model/Global.h"

namespace orb {

struct Pixel {
  std::int32_t x, y;
};

// Largest pixel coordinate a projection gives, either sign: far enough out to
// be off any screen, small enough that x + 1 and the like cannot overflow.
inline constexpr std::int32_t PixelLimit = 1 << 30;

// Fills RotMatrix from the spin angles.
void BuildSpinMatrix(Global& g);

// Fills RotMatrix from the view angles.
void BuildViewMatrix(Global& g);

// The pixel of a rotated point (x', z'), halves rounded to even and clamped
// to +-PixelLimit; nothing when the position is not finite.
std::optional<Pixel> ProjectToScreen(const Global& g, Extended xr, Extended zr);

// Turns plot points 1..N (at most 60) in place by RotMatrix and projects
// them; ScreenValid[k] says whether point k got a pixel (a point without one
// keeps its old ScreenX, ScreenY).
void RotateAndProjectPoints(Global& g, int N);

// The projection half of the taon drawing: view matrix, then rotate and
// project every present taon into RotX..RotZ, ScreenX, ScreenY and
// ScreenValid; absent taons keep their old values.
void ProjectTaons(Global& g);

// CenterX, CenterY: half the window's outer width and half the bottom
// panel's top, halves rounded to even.
void ComputeCenter(Global& g, int outerWidth, int panTop);

}  // namespace orb
