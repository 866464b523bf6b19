#include "diagnostics/SceneDiagnostics.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "diagnostics/DiagnosticsFixtures.h"
#include "testkit/DynamicsFixtures.h"
#include "dynamics/StepScene.h"

namespace orb {
namespace {

using testing::EmptyScene;
using testing::NearInExtended;
using testing::PlaceTaon;
using testing::SetAllGroups;

constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

void SetVelocity(Global& g, int k, Extended u, Extended v, Extended w) {
  g.U[k] = g.UNext[k] = u;
  g.V[k] = g.VNext[k] = v;
  g.W[k] = g.WNext[k] = w;
}

// Taons 1, 2 and 4 on a 3-4-5 triangle under "E", Gravoscope, A = 2, B = 1:
// every pair has V = 2 exp(-1/r). Taon 3 is absent and sits on taon 1.
TEST(SceneDiagnostics, FiguresOfATriangle) {
  Global g = EmptyScene();
  SetAllGroups(g, {2, 1, 0, 0, 0});
  PlaceTaon(g, 1, 0, 0, 0);
  PlaceTaon(g, 2, 3, 0, 0);
  PlaceTaon(g, 4, 0, 4, 0);
  PlaceTaon(g, 3, 0, 0, 0);
  g.TaonPresent[3] = 0;
  SetVelocity(g, 1, 1, 2, 2);
  SetVelocity(g, 2, 0, 0, 1);
  SetVelocity(g, 4, 0, -1, 0);
  SetVelocity(g, 3, 100, 100, 100);

  const SceneDiagnostics d = DiagnoseScene(g, LawSettings{});
  EXPECT_EQ(d.presentTaons, 3);
  EXPECT_EQ(d.presentPairs, 3);
  EXPECT_EQ(d.coincidentPairs, 0);
  EXPECT_EQ(d.kinetic, 5.5L);
  const Extended potential = 2 * (expl(-1 / 3.0L) + expl(-1 / 4.0L) + expl(-1 / 5.0L));
  EXPECT_PRED_FORMAT3(NearInExtended, d.potential, potential, 1e-17L);
  EXPECT_PRED_FORMAT3(NearInExtended, d.total, 5.5L + potential, 1e-17L);
  EXPECT_EQ(d.momentum, (std::array<Extended, 3>{1, 1, 3}));
  EXPECT_EQ(d.centre[0], 1);
  EXPECT_EQ(d.centre[1], 4 / 3.0L);
  EXPECT_EQ(d.centre[2], 0);
  EXPECT_EQ(d.closest.k, 1);
  EXPECT_EQ(d.closest.j, 2);
  EXPECT_EQ(d.closest.distance, 3);
  EXPECT_TRUE(d.conserving);
  EXPECT_TRUE(d.finite);
}

// The pair factor enters V: in Taoscope taons of equal parity repel under
// "E" (V falls with r), unlike parity attract (V rises).
TEST(SceneDiagnostics, PairFactorSignsThePotential) {
  LawSettings s;
  s.mode = DisplayMode::Taoscope;
  for (int partner : {2, 3}) {
    Global g = EmptyScene();
    SetAllGroups(g, {1, 1, 0, 0, 0});
    PlaceTaon(g, 1, 0, 0, 0);
    PlaceTaon(g, partner, 2, 0, 0);
    const Extended want = (partner == 3 ? -1 : 1) * expl(-0.5L);
    EXPECT_PRED_FORMAT3(NearInExtended, DiagnoseScene(g, s).potential, want, 1e-18L) << partner;
  }
}

// A pair of two groups that differ adds the mean of both groups' potentials,
// and the scene says it does not conserve.
TEST(SceneDiagnostics, MixedPairTakesTheMeanOfBothGroups) {
  Global g = EmptyScene();
  SetParametersOfGroup(g, 1, {1, 1, 0, 0, 0});
  SetParametersOfGroup(g, 2, {3, 1, 0, 0, 0});
  PlaceTaon(g, 1, 0, 0, 0);
  PlaceTaon(g, 31, 2, 0, 0);
  const SceneDiagnostics d = DiagnoseScene(g, LawSettings{});
  EXPECT_PRED_FORMAT3(NearInExtended, d.potential, 2 * expl(-0.5L), 1e-18L);
  EXPECT_FALSE(d.conserving);
  EXPECT_EQ(d.reason, "groups 1 and 2 differ in A");
}

struct EdgeCase {
  std::string name;
  LawSettings settings;
  std::function<void(Global&)> arrange;  // on an empty scene, groups {1, 1, 2, 3, 4}
  std::function<void(const SceneDiagnostics&)> check;
  friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }
};

LawSettings With(Formula formula) {
  LawSettings s;
  s.formula = formula;
  return s;
}

class SceneEdges : public ::testing::TestWithParam<EdgeCase> {};

// Each edge gives its figures as the arithmetic makes them, even with the
// caller trapping on every fault, and leaves the caller's flags as they were.
TEST_P(SceneEdges, FiguresWithoutAFault) {
  const EdgeCase& c = GetParam();
  Global g = EmptyScene();
  SetAllGroups(g, {1, 1, 2, 3, 4});
  c.arrange(g);
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  const SceneDiagnostics d = DiagnoseScene(g, c.settings);
  const Extended drift = RelativeEnergyDrift(d.total, 1);
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
  EXPECT_EQ(std::isfinite(drift), d.finite);
  c.check(d);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneEdges,
    ::testing::Values(
        EdgeCase{"NoTaon", With(Formula::PES), [](Global&) {},
                 [](const SceneDiagnostics& d) {
                   EXPECT_EQ(d.presentTaons, 0);
                   EXPECT_EQ(d.presentPairs, 0);
                   EXPECT_EQ(d.total, 0);
                   EXPECT_EQ(d.centre, (std::array<Extended, 3>{0, 0, 0}));
                   EXPECT_EQ(d.closest.k, 0);
                   EXPECT_TRUE(d.finite);
                   EXPECT_TRUE(d.conserving);
                 }},
        EdgeCase{"OneTaon", With(Formula::PES),
                 [](Global& g) {
                   PlaceTaon(g, 7, 1, 2, 3);
                   SetVelocity(g, 7, 0, 2, 0);
                 },
                 [](const SceneDiagnostics& d) {
                   EXPECT_EQ(d.presentTaons, 1);
                   EXPECT_EQ(d.potential, 0);
                   EXPECT_EQ(d.total, 2);
                   EXPECT_EQ(d.centre, (std::array<Extended, 3>{1, 2, 3}));
                   EXPECT_EQ(d.closest.k, 0);
                   EXPECT_EQ(d.closest.j, 0);
                   EXPECT_TRUE(d.finite);
                 }},
        // exp(-B / 0) = 0: under "E" the potential has its limit at r = 0.
        EdgeCase{"CoincidentE", With(Formula::E),
                 [](Global& g) {
                   PlaceTaon(g, 1, 1, 1, 1);
                   PlaceTaon(g, 2, 1, 1, 1);
                   PlaceTaon(g, 3, 2, 1, 1);
                 },
                 [](const SceneDiagnostics& d) {
                   EXPECT_EQ(d.coincidentPairs, 1);
                   EXPECT_EQ(d.closest.k, 1);
                   EXPECT_EQ(d.closest.j, 2);
                   EXPECT_EQ(d.closest.distance, 0);
                   EXPECT_PRED_FORMAT3(NearInExtended, d.potential, 2 * expl(-1.0L), 1e-18L);
                 }},
        // s^(-s^19) at s = 0 is exp(-0 * -inf): not a number.
        EdgeCase{"CoincidentPES", With(Formula::PES),
                 [](Global& g) {
                   PlaceTaon(g, 1, 1, 1, 1);
                   PlaceTaon(g, 2, 1, 1, 1);
                 },
                 [](const SceneDiagnostics& d) {
                   EXPECT_EQ(d.coincidentPairs, 1);
                   EXPECT_EQ(d.closest.distance, 0);
                   EXPECT_TRUE(std::isnan(d.potential));
                   EXPECT_TRUE(std::isnan(d.total));
                   EXPECT_FALSE(d.finite);
                 }},
        // exp(20000) overflows: V = -S A exp(-B / r) = +INF in Gravoscope.
        EdgeCase{"PotentialOverflows", With(Formula::E),
                 [](Global& g) {
                   SetAllGroups(g, {1, -20000, 0, 0, 0});
                   PlaceTaon(g, 1, 0, 0, 0);
                   PlaceTaon(g, 2, 1, 0, 0);
                 },
                 [](const SceneDiagnostics& d) {
                   EXPECT_EQ(d.potential, Inf);
                   EXPECT_EQ(d.total, Inf);
                   EXPECT_FALSE(d.finite);
                   EXPECT_TRUE(std::isfinite(d.kinetic));
                 }},
        // A NaN position spoils its pairs and the centre; the closest pair
        // is found among the others.
        EdgeCase{"NaNPosition", With(Formula::PE),
                 [](Global& g) {
                   PlaceTaon(g, 1, 0, 0, 0);
                   PlaceTaon(g, 2, NaN, 0, 0);
                   PlaceTaon(g, 3, 0, 2, 0);
                 },
                 [](const SceneDiagnostics& d) {
                   EXPECT_TRUE(std::isnan(d.potential));
                   EXPECT_TRUE(std::isnan(d.centre[0]));
                   EXPECT_EQ(d.centre[1], 2 / 3.0L);
                   EXPECT_EQ(d.closest.k, 1);
                   EXPECT_EQ(d.closest.j, 3);
                   EXPECT_EQ(d.closest.distance, 2);
                   EXPECT_EQ(d.momentum, (std::array<Extended, 3>{0, 0, 0}));
                   EXPECT_FALSE(d.finite);
                 }},
        EdgeCase{"InfiniteVelocity", With(Formula::E),
                 [](Global& g) {
                   PlaceTaon(g, 1, 0, 0, 0);
                   PlaceTaon(g, 2, 1, 0, 0);
                   SetVelocity(g, 2, 0, -Inf, 0);
                 },
                 [](const SceneDiagnostics& d) {
                   EXPECT_EQ(d.kinetic, Inf);
                   EXPECT_EQ(d.momentum[1], -Inf);
                   EXPECT_TRUE(std::isfinite(d.potential));
                   EXPECT_FALSE(d.finite);
                 }},
        // 1.029 / 0 under "PES": the shell of B is not a number.
        EdgeCase{"ZeroShellParameter", With(Formula::PES),
                 [](Global& g) {
                   SetAllGroups(g, {1, 0, 2, 3, 4});
                   PlaceTaon(g, 1, 0, 0, 0);
                   PlaceTaon(g, 2, 1, 0, 0);
                 },
                 [](const SceneDiagnostics& d) {
                   EXPECT_TRUE(std::isnan(d.potential));
                   EXPECT_FALSE(d.finite);
                 }}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

TEST(EnergyDrift, RelativeToTheReferenceOrPlainWhenItIsZero) {
  const struct {
    Extended total, reference, drift;
  } cases[] = {{1.25L, 1, 0.25L}, {-0.75L, -1, 0.25L}, {-1.25L, -1, -0.25L}, {0.5L, 0, 0.5L},
               {3, 3, 0},         {Inf, 1, Inf},       {-Inf, 0, -Inf}};
  for (const auto& c : cases)
    EXPECT_EQ(RelativeEnergyDrift(c.total, c.reference), c.drift) << static_cast<double>(c.total) << " "
                                                                  << static_cast<double>(c.reference);
  EXPECT_TRUE(std::isnan(RelativeEnergyDrift(NaN, 1)));
  EXPECT_TRUE(std::isnan(RelativeEnergyDrift(1, NaN)));
}

TEST(MomentumDrift, LengthOfTheChangeEvenWhereSquaresOverflow) {
  EXPECT_EQ(MomentumChange({4, 1, -2}, {1, 5, -2}), 5);
  const Extended big = 1e3000L;
  EXPECT_NEAR(static_cast<double>(MomentumChange({3 * big, 4 * big, 0}, {0, 0, 0}) / big), 5, 1e-15);
}

// The largest relative drift of the energy over a stretch of a bound orbit.
Extended LargestDrift(Extended dt, Extended duration) {
  // Two taons under "E", Gravoscope, A = B = 1, 2 apart, moving oppositely a
  // little slower than a circular orbit needs: an ellipse.
  Global g = EmptyScene();
  g.Dt = dt;
  SetAllGroups(g, {1, 1, 0, 0, 0});
  PlaceTaon(g, 1, -1, 0, 0);
  PlaceTaon(g, 2, 1, 0, 0);
  SetVelocity(g, 1, 0, -0.33L, 0);
  SetVelocity(g, 2, 0, 0.33L, 0);
  const LawSettings s;
  const SceneDiagnostics start = DiagnoseScene(g, s);
  EXPECT_TRUE(start.conserving);
  EXPECT_LT(start.total, 1);  // below V at infinity: bound
  Stepper engine;
  Extended largest = 0;
  const int steps = static_cast<int>(lroundl(duration / dt));
  for (int step = 0; step < steps; ++step) {
    EXPECT_EQ(StepScene(engine, g, s), StepResult::Ok);
    const SceneDiagnostics d = DiagnoseScene(g, s);
    largest = fmaxl(largest, fabsl(RelativeEnergyDrift(d.total, start.total)));
    EXPECT_LT(MomentumChange(d.momentum, start.momentum), 1e-15L);
    EXPECT_LT(d.closest.distance, 3);
  }
  return largest;
}

// The semi-implicit Euler step keeps the energy of an orbit to first order in
// Dt: halving the step halves the drift.
TEST(EnergyDrift, FallsWithTheTimeStep) {
  const Extended duration = 20;  // more than one revolution
  const Extended coarse = LargestDrift(0.02L, duration);
  const Extended medium = LargestDrift(0.01L, duration);
  const Extended fine = LargestDrift(0.005L, duration);
  EXPECT_GT(coarse, 0);
  EXPECT_LT(coarse, 0.05L);
  EXPECT_LT(medium, 0.6L * coarse);
  EXPECT_LT(fine, 0.6L * medium);
  EXPECT_GT(fine, 0.4L * medium);  // first order, no faster
}

}  // namespace
}  // namespace orb
