#pragma once

#include <cstring>

#include "model/ExtendedBits.h"
#include "model/Global.h"
#include "model/LawParameters.h"

namespace orb::testing {

// An empty scene: 60 slots, all absent, every value 0.
inline Global EmptyScene() {
  Global g;
  g.TaonCount = MaxTaons;
  g.Dt = 0.001L;
  return g;
}

// Makes slot k present at (x, y, z), at rest, with equal current, next-step
// and plot values, as loading a scene does.
inline void PlaceTaon(Global& g, int k, Extended x, Extended y, Extended z) {
  g.TaonPresent[k] = 1;
  g.X[k] = g.XNext[k] = g.PlotX[k] = x;
  g.Y[k] = g.YNext[k] = g.PlotY[k] = y;
  g.Z[k] = g.ZNext[k] = g.PlotZ[k] = z;
  g.U[k] = g.UNext[k] = 0;
  g.V[k] = g.VNext[k] = 0;
  g.W[k] = g.WNext[k] = 0;
}

inline void SetAllGroups(Global& g, const GroupParameters& p) {
  for (int group = 1; group <= 3; ++group) SetParametersOfGroup(g, group, p);
}

// The value form beside the array form below, for the tests that name testing::SameBits.
using orb::SameBits;

inline bool SameBits(const TaonArray<Extended>& a, const TaonArray<Extended>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameBits(a[i], b[i])) return false;
  return true;
}

// True when a and b hold the same bits in everything a step reads or writes:
// presence, current, next-step and plot arrays, time step and parameters.
inline bool SameStepState(const Global& a, const Global& b) {
  if (std::memcmp(a.TaonPresent.data(), b.TaonPresent.data(), sizeof a.TaonPresent) != 0) return false;
  const TaonArray<Extended> Global::*arrays[] = {
      &Global::X,     &Global::Y,     &Global::Z,     &Global::U,     &Global::V,
      &Global::W,     &Global::XNext, &Global::YNext, &Global::ZNext, &Global::UNext,
      &Global::VNext, &Global::WNext, &Global::PlotX, &Global::PlotY, &Global::PlotZ};
  for (auto array : arrays)
    if (!SameBits(a.*array, b.*array)) return false;
  if (a.TaonCount != b.TaonCount || !SameBits(a.Dt, b.Dt)) return false;
  for (const LawParameter& p : LawParameters)
    if (!SameBits(a.*p.member, b.*p.member)) return false;
  return true;
}

}  // namespace orb::testing
