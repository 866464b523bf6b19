#pragma once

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

}  // namespace orb
