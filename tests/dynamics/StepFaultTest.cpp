/*
 * Checks that a simulation step either goes through whole or, when its arithmetic faults, is
 * discarded whole. One table of cases alters the sixty-taon scene, makes a single step and
 * compares result and state with a copy taken just before it. A second table runs the engine
 * beside the literal law for up to three steps and wants the same result and state from both. The
 * remaining tests cover a scene with one taon and the caller's floating-point flags. Engines and
 * scenes are local to each test, so nothing a failed step leaves in them reaches another.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <string>

#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"
#include "testkit/ShellParameterCases.h"

namespace orb {
namespace {

using testing::EmptyScene;
using testing::PlaceTaon;
using testing::SameStepState;
using testing::SetAllGroups;

struct FaultCase {
  // Becomes the last part of the gtest name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  std::string name;
  LawSettings settings;
  std::function<void(Global&)> arrange;  // applied to the sixty-taon scene
  StepResult expected;
  // gtest finds this by argument-dependent lookup and prints the case's name instead of its raw
  // bytes.
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

LawSettings With(Formula formula, bool t1 = false, bool t2 = false, bool t3 = false) {
  LawSettings s;
  s.formula = formula;
  s.LeaveOutT1 = t1;
  s.LeaveOutT2 = t2;
  s.LeaveOutT3 = t3;
  return s;
}

// Moves taon 60 onto taon 59: the fault comes after 58 taons were integrated.
void Coincide(Global& g) { PlaceTaon(g, 60, g.X[59], g.Y[59], g.Z[59]); }

// Inside orb, a plain testing:: means orb::testing, so gtest's own names need the leading colons.
class StepFaults : public ::testing::TestWithParam<FaultCase> {};

// A failed step leaves every bit as it was and says so; a step that must not
// fail goes through.
TEST_P(StepFaults, StepIsKeptOrDiscardedWhole) {
  Stepper engine;
  const FaultCase& c = GetParam();
  Global g = MakeSixtyTaonScene();
  c.arrange(g);
  // Copied after arrange, so that a discarded step is measured against the altered scene. The NaN
  // cases need a comparison by bits, since NaN never equals itself.
  const Global before = g;
  const StepResult result = StepScene(engine, g, c.settings);
  EXPECT_EQ(result, c.expected);
  if (c.expected == StepResult::FloatFault) {
    EXPECT_TRUE(SameStepState(g, before));
  } else {
    // Catches a step that reports Ok without having moved anything.
    EXPECT_FALSE(SameStepState(g, before));
    for (int k = 1; k <= MaxTaons; ++k) {
      // NaNInAbsentSlot leaves a NaN in slot 7 on purpose, so absent slots must stay out of the
      // finiteness check.
      if (!g.TaonPresent[k]) continue;
      EXPECT_TRUE(std::isfinite(g.X[k]) && std::isfinite(g.U[k]) && std::isfinite(g.Z[k])) << k;
    }
  }
}

// Several cases work as opposites: B1 = 0 alone fails PES, yet all three B at zero pass once
// LeaveOutT2 is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepFaults,
    ::testing::Values(
        FaultCase{"CoincidentE", With(Formula::E), Coincide, StepResult::FloatFault},
        FaultCase{"CoincidentPE", With(Formula::PE), Coincide, StepResult::FloatFault},
        FaultCase{"CoincidentPES", With(Formula::PES), Coincide, StepResult::FloatFault},
        FaultCase{"CoincidentPESAllLeftOut", With(Formula::PES, true, true, true), Coincide,
                  StepResult::FloatFault},
        FaultCase{"NegativeOuterShellPES", With(Formula::PES),
                  [](Global& g) { g.D3 = -10; }, StepResult::FloatFault},
        FaultCase{"NegativeOwnShellPES", With(Formula::PES),
                  [](Global& g) { g.B2 = -2.718L; }, StepResult::FloatFault},
        FaultCase{"ZeroOwnShellPES", With(Formula::PES), [](Global& g) { g.B1 = 0; }, StepResult::FloatFault},
        // exp(-B / r) = exp(10^6) overflows.
        FaultCase{"DivergentE", With(Formula::E),
                  [](Global& g) {
                    g.B3 = -1;
                    // The two taons differ only in X, so r = 1e-6 and -B / r = 1 / 1e-6 = 10^6,
                    // while an 80-bit long double already overflows in exp near 11356.
                    PlaceTaon(g, 60, g.X[59] + 1e-6L, g.Y[59], g.Z[59]);
                  },
                  StepResult::FloatFault},
        FaultCase{"QuietNaNPosition", With(Formula::E), [](Global& g) { g.X[33] = NAN; }, StepResult::FloatFault},
        FaultCase{"QuietNaNVelocity", With(Formula::PE), [](Global& g) { g.WNext[58] = NAN; },
                  StepResult::FloatFault},
        FaultCase{"InfiniteParameter", With(Formula::E),
                  [](Global& g) { g.A2 = INFINITY; }, StepResult::FloatFault},
        // Parameters that the selected formula does not use must not fail a step.
        FaultCase{"ZeroShellParametersE", With(Formula::E),
                  [](Global& g) {
                    for (int group = 1; group <= 3; ++group) SetParametersOfGroup(g, group, {1, 2.718L, 0, 0, 0});
                  },
                  StepResult::Ok},
        FaultCase{"NegativeShellParametersPE", With(Formula::PE),
                  [](Global& g) {
                    for (int group = 1; group <= 3; ++group)
                      SetParametersOfGroup(g, group, {1, 2.718L, -5, 0, -20});
                  },
                  StepResult::Ok},
        FaultCase{"ZeroOwnShellLeftOutPES", With(Formula::PES, false, true, false),
                  [](Global& g) { g.B1 = g.B2 = g.B3 = 0; }, StepResult::Ok},
        FaultCase{"ZeroOuterShellsLeftOutPES", With(Formula::PES, false, false, true),
                  [](Global& g) { g.C1 = g.D2 = g.F3 = 0; }, StepResult::Ok},
        FaultCase{"ZeroParametersOfEmptyGroupPES", With(Formula::PES),
                  [](Global& g) {
                    // Taons 51 to 60 are all of group 3; with them gone, no present taon uses the
                    // zeros set below.
                    for (int k = 51; k <= 60; ++k) g.TaonPresent[k] = 0;
                    SetParametersOfGroup(g, 3, {0, 0, 0, 0, 0});
                  },
                  StepResult::Ok},
        FaultCase{"NaNInAbsentSlot", With(Formula::PES),
                  [](Global& g) {
                    // Slot 7 holds a NaN and slot 8 lies exactly on present taon 9, so a step that
                    // took either absent slot into its pairs would fault.
                    g.TaonPresent[7] = 0;
                    g.X[7] = g.XNext[7] = NAN;
                    g.TaonPresent[8] = 0;
                    g.X[8] = g.X[9];
                    g.Y[8] = g.Y[9];
                    g.Z[8] = g.Z[9];
                  },
                  StepResult::Ok}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(StepFaults, LoneTaonNeverFaults) {
  Stepper engine;
  Global g = EmptyScene();
  // These values would be ruinous in a pair, but a lone taon has no partner and the pair law is
  // never evaluated.
  SetAllGroups(g, {-1, 0, -2, 0, -3});
  PlaceTaon(g, 40, 0.5L, 0.5L, 0.5L);
  g.UNext[40] = 1;
  for (Formula formula : {Formula::E, Formula::PE, Formula::PES}) {
    LawSettings s;
    s.formula = formula;
    EXPECT_EQ(StepScene(engine, g, s), StepResult::Ok);
  }
  // Three steps at velocity 1 add 0.001 each. The sum is written as separate additions because the
  // comparison is exact and adding 0.003L once could round differently.
  EXPECT_EQ(g.X[40], 0.5L + 0.001L + 0.001L + 0.001L);
}

// The step reports through its result: the caller's own floating-point flags
// come back exactly as they were, failed step or not.
TEST(StepFaults, CallersFlagsAreKept) {
  Stepper engine;
  Global g = MakeSixtyTaonScene();
  Coincide(g);
  std::feclearexcept(FE_ALL_EXCEPT);
  // One known flag is set first, so the check below sees both a lost flag and an added one, such
  // as the division by zero or invalid operation of the coincident pair.
  std::feraiseexcept(FE_UNDERFLOW);
  EXPECT_EQ(StepScene(engine, g, With(Formula::PES)), StepResult::FloatFault);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_UNDERFLOW);

  Global fine = MakeSixtyTaonScene();
  std::feclearexcept(FE_ALL_EXCEPT);
  // A fault flag already raised by the caller must not be taken for the step's own: this step has
  // to return Ok and leave the flag standing.
  std::feraiseexcept(FE_DIVBYZERO);
  EXPECT_EQ(StepScene(engine, fine, With(Formula::PES)), StepResult::Ok);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
  // Flags belong to the thread and outlive the test, so they are cleared for whatever runs next.
  std::feclearexcept(FE_ALL_EXCEPT);
}

class ShellParameters : public ::testing::TestWithParam<testing::ShellParameterCase> {};

// A zero B, C, D or F fails a step only where the chosen law divides by it
// (and the step from the state left as it was fails again); elsewhere the
// steps are the written law's, bit for bit.
TEST_P(ShellParameters, FaultOnlyWhereTheLawDividesByThem) {
  const testing::ShellParameterCase& c = GetParam();
  Stepper engine;
  Global g = MakeSixtyTaonScene();
  c.arrange(g);
  Global written = g;
  for (int step = 1; step <= 3; ++step) {
    const StepResult want = literal::StepScene(written, c.settings);
    // Checks the case table against the literal law first; if they disagree, comparing the engine
    // would prove nothing, hence the assertion that stops the test.
    ASSERT_EQ(want, c.faults ? StepResult::FloatFault : StepResult::Ok) << "the written law, step " << step;
    EXPECT_EQ(StepScene(engine, g, c.settings), want) << step;
    EXPECT_TRUE(SameStepState(g, written)) << step;
    // Two steps suffice for a faulting case: the second shows that the untouched state fails
    // again. Other cases go on to a third step.
    if (c.faults && step == 2) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellParameters, ::testing::ValuesIn(testing::ShellParameterCases()),
                         [](const ::testing::TestParamInfo<testing::ShellParameterCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orb
