#pragma once

#include <cmath>

#include "model/Extended.h"
#include "model/Global.h"

// Two of the scene figures without the potential, cheap enough to look at
// after every step: each is the same sum, in the same order, as the figure
// of DiagnoseScene, so the bits are those.
namespace orb {

// Σ ½ |v|² over present taons (SceneDiagnostics::kinetic).
Extended KineticEnergy(const Global& g);

// The distance of the closest present pair (SceneDiagnostics::closest's
// distance); NaN with fewer than two present taons. The square root is
// correctly rounded and so keeps the order: the root of the smallest square
// is the smallest root.
Extended ClosestDistance(const Global& g);

// Bounds that hold ClosestDistance(g), from a pass in double precision that
// is several times faster: the root of the smallest square of differences
// of the positions rounded to double, widened by 2^-48 of itself and of the
// largest coordinate, which covers every rounding of that pass many times
// over. Positions that are not finite, or of a magnitude beyond 2^±100
// (where double would underflow or overflow), give [0, inf]; so does a
// scene of fewer than two present taons.
struct DistanceBounds {
  Extended low = 0, high = INFINITY;
};
DistanceBounds ClosestDistanceBounds(const Global& g);

}  // namespace orb
