#include "diagnostics/PairPotential.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "diagnostics/DiagnosticsFixtures.h"
#include "diagnostics/SceneDiagnostics.h"
#include "testkit/DynamicsFixtures.h"
#include "dynamics/FloatFaultGuard.h"
#include "dynamics/PairLaw.h"

namespace orb {
namespace {

using testing::AllLawVariants;
using testing::EmptyScene;
using testing::LawVariant;
using testing::NearInExtended;
using testing::PlaceTaon;
using testing::SetAllGroups;

// Parameters whose shells lie at r = P / 1.029: 1.17, 1.65, 2.14, 2.62.
// None is 1, so that a parameter missing from a product shows.
const GroupParameters Shaped{1.5L, 1.2L, 1.7L, 2.2L, 2.7L};

// Distances where each part of the law dominates in turn: the core of T1
// (0.24, and 0.35 where it is about 1e-3127 but still the largest part
// without the shells), the far half of T1 (0.5, where it is about 1e-2257,
// and 20), each shell (1.18, 1.67, 2.16, 2.65), and both sides of r = e,
// where "PE" changes sign (0.6, 3.5).
constexpr Extended Radii[] = {0.24L, 0.35L, 0.5L, 0.6L, 1.18L, 1.67L, 2.16L, 2.65L, 3.5L, 20};

// dV/dr by a central difference. Its error is about (h / L)² / 6 of the
// slope, L = |V / V'| the length over which V changes by a factor of e, plus
// the rounding of V, 1e-19 L / h of the slope. The step is r 2^-22, or
// L / 10^5 where V is steeper than that (the far side of a shell): at the
// radii below both errors stay under 2e-11, and the force must agree to 1e-9.
Extended SlopeOfPotential(const LawSettings& s, int S, Extended r) {
  const auto central = [&](Extended h) {
    return (PairPotential(s, Shaped, S, r + h) - PairPotential(s, Shaped, S, r - h)) / (2 * h);
  };
  const Extended h = r * 0x1p-22L;
  const Extended slope = central(h);
  const Extended V = PairPotential(s, Shaped, S, r);
  const Extended L = V == 0 ? 0 : fabsl(V / slope);
  return L != 0 && h > 1e-5L * L ? central(1e-5L * L) : slope;
}

struct PairCase {
  LawVariant law;
  DisplayMode mode;
  int partner;  // 2: odd difference with taon 1; 3: even
};

std::string CaseName(const ::testing::TestParamInfo<PairCase>& info) {
  const PairCase& c = info.param;
  return c.law.name + (c.mode == DisplayMode::Taoscope ? "_Taoscope" : "_Gravoscope") +
         (c.partner % 2 == 0 ? "_OddPair" : "_EvenPair");
}

std::vector<PairCase> AllPairCases() {
  std::vector<PairCase> cases;
  for (const LawVariant& law : AllLawVariants())
    for (DisplayMode mode : {DisplayMode::Gravoscope, DisplayMode::Taoscope})
      for (int partner : {2, 3}) cases.push_back({law, mode, partner});
  return cases;
}

class PotentialAgainstForce : public ::testing::TestWithParam<PairCase> {};

// The force the law gives each taon of a pair is −V'(r) times the unit vector
// from the other one: this catches a wrong sign, scale or variable in any
// summand, in either display mode and for either parity.
TEST_P(PotentialAgainstForce, ForceIsMinusSlopeOfPotential) {
  const PairCase& c = GetParam();
  LawSettings s = c.law.settings;
  s.mode = c.mode;
  const int S = PairFactor(1, c.partner, s);
  for (Extended radius : Radii) {
    SCOPED_TRACE(static_cast<double>(radius));
    // A direction off every axis: (2, 3, 6) / 7.
    const Extended base[3] = {0.1L, -0.2L, 0.3L};
    const Extended unit[3] = {2 / 7.0L, 3 / 7.0L, 6 / 7.0L};
    Global g = EmptyScene();
    SetAllGroups(g, Shaped);
    PlaceTaon(g, 1, base[0], base[1], base[2]);
    PlaceTaon(g, c.partner, base[0] + radius * unit[0], base[1] + radius * unit[1], base[2] + radius * unit[2]);
    // d and r exactly as the law forms them for the force on taon 1.
    const Extended d[3] = {g.X[1] - g.X[c.partner], g.Y[1] - g.Y[c.partner], g.Z[1] - g.Z[c.partner]};
    const Extended r = sqrtl(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);

    const FloatFaultGuard guard;
    const Extended slope = SlopeOfPotential(s, S, r);
    const Extended on1[3] = {ForceX(g, s, 1), ForceY(g, s, 1), ForceZ(g, s, 1)};
    const Extended onPartner[3] = {ForceX(g, s, c.partner), ForceY(g, s, c.partner), ForceZ(g, s, c.partner)};
    EXPECT_FALSE(FloatFaultGuard::Faulted());
    for (int a = 0; a < 3; ++a) {
      SCOPED_TRACE(a);
      // In long double: some of these forces lie far below the range of double.
      const Extended want = -slope * d[a] / r;
      const Extended tolerance = 1e-9L * fabsl(want);
      EXPECT_PRED_FORMAT3(NearInExtended, on1[a], want, tolerance);
      EXPECT_PRED_FORMAT3(NearInExtended, onPartner[a], -want, tolerance);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLawModeAndParity, PotentialAgainstForce, ::testing::ValuesIn(AllPairCases()),
                         CaseName);

// The scene's potential summed over its pairs is the potential of the forces
// on every taon of a mixed scene: each pair with its own pair factor, groups
// alike, every part of the law within reach of some pair.
TEST(ScenePotential, GradientIsTheForceOnEveryTaon) {
  struct Placed {
    int k;
    Extended x, y, z;
  };
  // Distances from taon 1: 0.24 (core), 1.18 (B), 1.66 (C), 2.14 (D).
  const Placed taons[] = {{1, 0, 0, 0},          {2, 1.17L, 0.15L, 0},   {3, 0.2L, 0.12L, 0.05L},
                          {31, 0.3L, 1.6L, 0.3L}, {52, -1.1L, 0.6L, 1.7L}};
  for (const LawVariant& law : AllLawVariants())
    for (DisplayMode mode : {DisplayMode::Gravoscope, DisplayMode::Taoscope}) {
      SCOPED_TRACE(law.name + (mode == DisplayMode::Taoscope ? " Taoscope" : " Gravoscope"));
      LawSettings s = law.settings;
      s.mode = mode;
      Global g = EmptyScene();
      SetAllGroups(g, Shaped);
      for (const Placed& t : taons) PlaceTaon(g, t.k, t.x, t.y, t.z);
      for (const Placed& t : taons) {
        SCOPED_TRACE(t.k);
        // The rounding of the summed potential, ~1e-19 |U| / h, stays below 1e-11.
        const Extended h = 0x1p-24L;
        Global plus = g, minus = g;
        plus.X[t.k] += h;
        minus.X[t.k] -= h;
        const Extended slope = (DiagnoseScene(plus, s).potential - DiagnoseScene(minus, s).potential) / (2 * h);
        const Extended force = ForceX(g, s, t.k);
        EXPECT_PRED_FORMAT3(NearInExtended, force, -slope, 1e-8L * fabsl(force) + 1e-10L);
      }
    }
}

}  // namespace
}  // namespace orb
