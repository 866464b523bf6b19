#pragma once

#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb {

// Starts the force pass of the next step on the step threads, from the state
// as it stands, and returns at once, so that the caller's work until that
// step (a run's drawing, listing and message processing) overlaps it. The
// next StepScene takes the pass up when the positions, presence flags,
// parameters and law settings it reads are still those, bit for bit, and
// otherwise drops it and computes afresh: the step's result is the same
// either way. For a scene too small to share, it does nothing.
void StartNextForcePass(const Global& g, const LawSettings& s);

}  // namespace orb

namespace orb::detail {

// How many steps so far took up a pass started ahead by StartNextForcePass.
long long PassesTakenUp();

// The three force components on every present taon at the current positions,
// each summed over its partners in ascending order exactly as ForceX, ForceY
// and ForceZ sum them, the pairs shared among the step threads (or taken up
// from a pass started ahead on the same inputs). Returns the fault flags
// (FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW) raised on the other threads or
// while a pass started ahead formed its constants; what the calling thread
// raises stays in its own flags.
int ComputeForces(const Global& g, const LawSettings& s, TaonArray<Extended>& fx, TaonArray<Extended>& fy,
                  TaonArray<Extended>& fz);

}  // namespace orb::detail
