#pragma once

#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb::detail {

// The three force components on every present taon at the current positions,
// each summed over its partners in ascending order exactly as ForceX, ForceY
// and ForceZ sum them, the pairs shared among the step threads. Returns the
// fault flags (FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW) raised on the other
// threads; what the calling thread raises stays in its own flags.
int ComputeForces(const Global& g, const LawSettings& s, TaonArray<Extended>& fx, TaonArray<Extended>& fy,
                  TaonArray<Extended>& fz);

}  // namespace orb::detail
