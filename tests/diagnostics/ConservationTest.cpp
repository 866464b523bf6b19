/*
 * Checks the verdict on whether a scene conserves momentum against what a real step does to it. A
 * table of two-taon layouts drives one parameterized test: it builds the scene, compares the
 * verdict and its reason with the expected ones, advances the scene by one step and measures the
 * change in total momentum. A separate test without a step covers the wording of the reason when
 * three groups are occupied.
 */
#include "diagnostics/Conservation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "diagnostics/SceneDiagnostics.h"
#include "testkit/DynamicsFixtures.h"
#include "dynamics/PairLaw.h"
#include "dynamics/StepScene.h"

namespace orb {
namespace {

using testing::EmptyScene;
using testing::PlaceTaon;
using testing::SetAllGroups;

// Shells at r = P / 1.029: B 0.97, C 1.46, D 1.94, F 2.43.
const GroupParameters Shaped{1.5L, 1, 1.5L, 2, 2.5L};

struct Layout {
  std::string name;
  Formula formula;
  bool leaveOut1, leaveOut2, leaveOut3, cool;
  int partner;                 // taon 1 and this one are present (31: group 2, 52: group 3)
  int changedGroup;            // 0: none
  // Points to the one member of GroupParameters that the row alters; null when changedGroup is 0,
  // so it must not be applied in that case.
  Extended GroupParameters::*changed;
  Extended changedValue;
  Extended distance;           // where the changed parameter acts
  bool conserving;
  std::string reason;          // expected reason, word for word
  // GoogleTest finds this through the argument's type and prints the row's name in failure
  // messages instead of its raw bytes.
  friend void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }
};

class ConservationLayouts : public ::testing::TestWithParam<Layout> {};

// The verdict, and what one step of the law does to the momentum: kept to
// rounding when conserving, changed visibly otherwise (one row differs by a
// single bit, too little to see in a step, and shows only the verdict).
TEST_P(ConservationLayouts, VerdictMatchesTheStep) {
  const Layout& c = GetParam();
  Global g = EmptyScene();
  SetAllGroups(g, Shaped);
  if (c.changedGroup != 0) {
    GroupParameters p = Shaped;
    p.*c.changed = c.changedValue;
    SetParametersOfGroup(g, c.changedGroup, p);
  }
  PlaceTaon(g, 1, 0, 0, 0);
  // Since 0.6² + 0.8² = 1, the taons lie c.distance apart, while the force between them has both
  // an x and a y part.
  PlaceTaon(g, c.partner, c.distance * 0.6L, c.distance * 0.8L, 0);
  // The velocities give the scene a momentum before the step, so that damping has something to
  // change. Current and next values are set alike.
  g.U[1] = g.UNext[1] = 0.3L;
  g.V[c.partner] = g.VNext[c.partner] = -0.1L;
  LawSettings s;
  s.formula = c.formula;
  s.LeaveOutT1 = c.leaveOut1;
  s.LeaveOutT2 = c.leaveOut2;
  s.LeaveOutT3 = c.leaveOut3;
  s.Cool = c.cool;

  const ConservationVerdict verdict = CheckConservation(g, s);
  EXPECT_EQ(verdict.conserving, c.conserving);
  EXPECT_EQ(verdict.reason, c.reason);
  // The full diagnosis must carry the same verdict and reason as the direct call. Its momentum is
  // also the reference for the step, so it is taken before the scene moves.
  const SceneDiagnostics before = DiagnoseScene(g, s);
  EXPECT_EQ(before.conserving, c.conserving);
  EXPECT_EQ(before.reason, c.reason);

  // Read before the step, because StepScene changes g. Both taons lie in the plane z = 0, so the x
  // and y parts suffice.
  const Extended forces = fabsl(ForceX(g, s, 1)) + fabsl(ForceY(g, s, 1)) + fabsl(ForceX(g, s, c.partner)) +
                          fabsl(ForceY(g, s, c.partner));
  Stepper engine;
  ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);
  const Extended change = MomentumChange(DiagnoseScene(g, s).momentum, before.momentum);
  // The yardstick is the size of the starting momentum plus the impulse the forces can give in one
  // step, which makes both limits below relative.
  const Extended scale = MomentumChange(before.momentum, {0, 0, 0}) + g.Dt * forces;
  if (c.conserving) {
    EXPECT_LE(change, 1e-17L * scale);
  } else if (c.changedGroup == 0 || fabsl(c.changedValue - Shaped.*c.changed) > 1e-6L) {
    EXPECT_GT(change, 1e-6L * scale);
  }
}

const Extended OneBitAboveA = nextafterl(Shaped.A, 2);

// A difference counts only if the formula reads the parameter, its summand is not left out and
// both groups hold a taon. So D = 2.05 against 2 breaks conservation under PES, but not with T3
// left out. In E_SameGroup both taons are in group 1, so its A = 7 applies to both. Distances sit
// close to the shell of the altered B, C or D: 0.99, 1.5 and 1.96.
INSTANTIATE_TEST_SUITE_P(
    Table, ConservationLayouts,
    ::testing::Values(
        Layout{"E_SameParameters", Formula::E, false, false, false, false, 31, 0, nullptr, 0, 0.99L, true, ""},
        Layout{"E_SameGroup", Formula::E, false, false, false, false, 2, 1, &GroupParameters::A, 7, 0.99L, true, ""},
        Layout{"E_DifferentA", Formula::E, false, false, false, false, 31, 2, &GroupParameters::A, 1.6L, 0.99L,
               false, "groups 1 and 2 differ in A"},
        Layout{"E_DifferentAByOneBit", Formula::E, false, false, false, false, 31, 2, &GroupParameters::A,
               OneBitAboveA, 0.99L, false, "groups 1 and 2 differ in A"},
        Layout{"E_DifferentCIsNotRead", Formula::E, false, false, false, false, 31, 2, &GroupParameters::C, 1.6L,
               1.5L, true, ""},
        Layout{"E_DifferenceInAnEmptyGroup", Formula::E, false, false, false, false, 31, 3, &GroupParameters::A,
               9, 0.99L, true, ""},
        Layout{"PE_DifferentB", Formula::PE, false, false, false, false, 52, 3, &GroupParameters::B, 1.1L, 0.99L,
               false, "groups 1 and 3 differ in B"},
        Layout{"PES_DifferentD", Formula::PES, false, false, false, false, 31, 2, &GroupParameters::D, 2.05L,
               1.96L, false, "groups 1 and 2 differ in D"},
        Layout{"PES_DifferentDWithoutT3", Formula::PES, false, false, true, false, 31, 2, &GroupParameters::D,
               2.05L, 1.96L, true, ""},
        Layout{"PES_DifferentBWithoutT2", Formula::PES, false, true, false, false, 31, 2, &GroupParameters::B,
               1.02L, 0.99L, true, ""},
        Layout{"PES_DifferentBWithT2Alone", Formula::PES, true, false, true, false, 31, 2, &GroupParameters::B,
               1.02L, 0.99L, false, "groups 1 and 2 differ in B"},
        Layout{"PES_DifferentAWithT1Alone", Formula::PES, false, true, true, false, 31, 2, &GroupParameters::A,
               1.6L, 0.24L, false, "groups 1 and 2 differ in A"},
        Layout{"PES_DifferentAWithNoSummand", Formula::PES, true, true, true, false, 31, 2, &GroupParameters::A,
               1.6L, 0.99L, true, ""},
        Layout{"E_Cool", Formula::E, false, false, false, true, 31, 0, nullptr, 0, 0.99L, false,
               "\"Cool\" damps the velocities"},
        Layout{"PES_CoolAndDifferentC", Formula::PES, false, false, false, true, 52, 3, &GroupParameters::C, 1.6L,
               1.5L, false, "\"Cool\" damps the velocities; groups 1 and 3 differ in C"}),
    [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

// Every pair of groups holding a taon is compared, and each names all the
// parameters it differs in.
TEST(Conservation, ReasonNamesEveryPairOfGroups) {
  Global g = EmptyScene();
  SetParametersOfGroup(g, 1, {1, 2, 3, 4, 5});
  SetParametersOfGroup(g, 2, {1, 2, 3.5L, 4, 5.5L});
  SetParametersOfGroup(g, 3, {1.5L, 2, 3, 4, 5});
  // One taon in each of groups 1, 2 and 3, since a group without any is left out of the
  // comparison.
  PlaceTaon(g, 1, 0, 0, 0);
  PlaceTaon(g, 31, 1, 0, 0);
  PlaceTaon(g, 51, 0, 1, 0);
  LawSettings s;
  s.formula = Formula::PES;
  // Groups 2 and 3 differ from group 1 in separate parameters, so comparing them with each other
  // gives the union: A is 1 against 1.5, C 3.5 against 3, F 5.5 against 5.
  EXPECT_EQ(CheckConservation(g, s).reason,
            "groups 1 and 2 differ in C, F; groups 1 and 3 differ in A; groups 2 and 3 differ in A, C, F");
  // E reads only A of these, so the pair 1 and 2, which differs in C and F alone, drops out of the
  // reason.
  s.formula = Formula::E;
  EXPECT_EQ(CheckConservation(g, s).reason, "groups 1 and 3 differ in A; groups 2 and 3 differ in A");
}

}  // namespace
}  // namespace orb
