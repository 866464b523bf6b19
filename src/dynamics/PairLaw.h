#pragma once

#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb {

// exp(exponent * ln base); defined for base > 0.
Extended Power(Extended base, Extended exponent);

// +1 in Taoscope, -1 in Gravoscope.
inline int ScopeSign(const LawSettings& s) { return s.mode == DisplayMode::Taoscope ? 1 : -1; }

// 1 when k - j is even, -ScopeSign() when it is odd.
inline int PairSign(int k, int j, const LawSettings& s) { return ((k - j) % 2 == 0) ? 1 : -ScopeSign(s); }

// One component of the total force that all other present taons exert on
// present taon k, at the current positions X, Y, Z. A fault (coincident
// taons, a parameter out of range) shows in the floating-point flags.
Extended ForceX(const Global& g, const LawSettings& s, int k);
Extended ForceY(const Global& g, const LawSettings& s, int k);
Extended ForceZ(const Global& g, const LawSettings& s, int k);

}  // namespace orb
