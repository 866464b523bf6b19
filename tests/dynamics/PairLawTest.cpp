/*
 * Checks the force components that the pair law gives for small scenes against values worked out
 * by hand, and checks that inputs the law must ignore change no bit of the result. Each force test
 * fills a Global with group parameters and placed taons, picks a LawSettings, and calls ForceX,
 * ForceY and ForceZ for one taon at a time. The hand-worked examples are rows of a table run
 * through one parameterized test, while the other tests build their own scenes. Where faults
 * matter, a FloatFaultGuard is opened before the calls and asked while it is still in scope.
 */
#include "dynamics/PairLaw.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "dynamics/FloatFaultGuard.h"
#include "figures/SampleScenes.h"
#include "testkit/DynamicsFixtures.h"

namespace orb {
namespace {

using testing::EmptyScene;
using testing::PlaceTaon;
using testing::SameBits;
using testing::SetAllGroups;

TEST(PairLaw, PairFactorFollowsDisplayModeAndParity) {
  // gravo keeps the default mode, so its -1 below also pins Gravoscope as the default that other
  // tests here rely on.
  LawSettings gravo, tao;
  tao.mode = DisplayMode::Taoscope;
  EXPECT_EQ(ScopeSign(gravo), -1);
  EXPECT_EQ(ScopeSign(tao), 1);
  // S = PairSign * ScopeSign: always -1 in Gravoscope; in Taoscope +1 for
  // equal parity and -1 for unlike parity.
  EXPECT_EQ(PairSign(5, 3, gravo) * ScopeSign(gravo), -1);
  EXPECT_EQ(PairSign(5, 4, gravo) * ScopeSign(gravo), -1);
  EXPECT_EQ(PairSign(5, 3, tao) * ScopeSign(tao), 1);
  EXPECT_EQ(PairSign(4, 5, tao) * ScopeSign(tao), -1);
  // The difference 1 - 31 = -30 is negative but even, so it must count as equal parity.
  EXPECT_EQ(PairSign(1, 31, tao), 1);
}

struct Placed {
  int k;
  Extended x, y, z;
};

struct LawCase {
  // Becomes part of the generated test's name, so it has to be unique in the table.
  std::string name;
  Formula formula;
  DisplayMode mode;
  bool leaveOut1, leaveOut2, leaveOut3;
  GroupParameters parameters;  // all groups
  std::vector<Placed> taons;
  int k;                    // the taon whose force is checked
  Extended fx, fy, fz;      // expected components
  Extended tolerance;       // absolute; 0 asks for the exact value
  // GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
  // instead of the raw bytes of the struct.
  friend void PrintTo(const LawCase& c, std::ostream* os) { *os << c.name; }
};

class PairLawExamples : public ::testing::TestWithParam<LawCase> {};

TEST_P(PairLawExamples, ForceMatches) {
  const LawCase& c = GetParam();
  Global g = EmptyScene();
  // With the same parameters in every group, the slot numbers in a row matter only through their
  // parity.
  SetAllGroups(g, c.parameters);
  for (const Placed& t : c.taons) PlaceTaon(g, t.k, t.x, t.y, t.z);
  LawSettings s;
  s.formula = c.formula;
  s.mode = c.mode;
  s.LeaveOutT1 = c.leaveOut1;
  s.LeaveOutT2 = c.leaveOut2;
  s.LeaveOutT3 = c.leaveOut3;

  const FloatFaultGuard guard;
  const Extended got[3] = {ForceX(g, s, c.k), ForceY(g, s, c.k), ForceZ(g, s, c.k)};
  // Asked right after the three calls, so that the comparisons below, with their narrowing to
  // double, cannot add to the answer.
  EXPECT_FALSE(FloatFaultGuard::Faulted());
  const Extended want[3] = {c.fx, c.fy, c.fz};
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    // An exact row is compared in extended precision, and an expected 0 also accepts -0. Other
    // rows go through EXPECT_NEAR, which takes doubles, so a tolerance of 1e-15 is already close
    // to double rounding for values near 1.
    if (c.tolerance == 0)
      EXPECT_EQ(got[axis], want[axis]);
    else
      EXPECT_NEAR(static_cast<double>(got[axis]), static_cast<double>(want[axis]), static_cast<double>(c.tolerance));
  }
}

// Size of the "E" force at distance 1 with A = B = 1: exp(-1) * 1 * 1, about 0.368.
const Extended InvE = expl(-1.0L);

// Most pairs lie on the x axis with the checked taon at the larger x, so a negative fx pulls it
// towards its partner. The shell rows use u = 1.029 * r / B: a distance of 2 / 1.029 with B = 2
// gives u = 1 and a force of 15 * 1.029 / 2 = 7.7175. At distance 1 with B = 1, u is 1.029 and the
// force is already -3.6287. PES_AllSummands expects that same number, since the core term vanishes
// there and the outer shells add only 7.65e-13, far below its tolerance.
INSTANTIATE_TEST_SUITE_P(
    Examples, PairLawExamples,
    ::testing::Values(
        LawCase{"LoneTaonE", Formula::E, DisplayMode::Gravoscope, false, false, false, {1, 1, 1, 1, 1},
                {{7, 0.5L, 0.25L, 1}}, 7, 0, 0, 0, 0},
        LawCase{"LoneTaonPES", Formula::PES, DisplayMode::Taoscope, false, false, false, {1, 1, 2, 3, 4},
                {{7, 0.5L, 0.25L, 1}}, 7, 0, 0, 0, 0},
        LawCase{"E_GravoscopePullsTaon2", Formula::E, DisplayMode::Gravoscope, false, false, false, {1, 1, 0, 0, 0},
                {{1, 0, 0, 0}, {2, 1, 0, 0}}, 2, -InvE, 0, 0, 1e-15L},
        LawCase{"E_GravoscopePullsTaon1", Formula::E, DisplayMode::Gravoscope, false, false, false, {1, 1, 0, 0, 0},
                {{1, 0, 0, 0}, {2, 1, 0, 0}}, 1, InvE, 0, 0, 1e-15L},
        LawCase{"E_TaoscopeUnlikeParityAttracts", Formula::E, DisplayMode::Taoscope, false, false, false,
                {1, 1, 0, 0, 0}, {{1, 0, 0, 0}, {2, 1, 0, 0}}, 2, -InvE, 0, 0, 1e-15L},
        LawCase{"E_TaoscopeEqualParityRepels", Formula::E, DisplayMode::Taoscope, false, false, false,
                {1, 1, 0, 0, 0}, {{1, 0, 0, 0}, {3, 1, 0, 0}}, 3, InvE, 0, 0, 1e-15L},
        LawCase{"E_GravoscopeEqualParityAttracts", Formula::E, DisplayMode::Gravoscope, false, false, false,
                {1, 1, 0, 0, 0}, {{1, 0, 0, 0}, {3, 1, 0, 0}}, 3, -InvE, 0, 0, 1e-15L},
        LawCase{"PE_UnitDistance", Formula::PE, DisplayMode::Gravoscope, false, false, false, {1, 1, 0, 0, 0},
                {{1, 0, 0, 0}, {2, 1, 0, 0}}, 2, 1, 0, 0, 1e-15L},
        LawCase{"PES_AllSummands", Formula::PES, DisplayMode::Gravoscope, false, false, false, {1, 1, 2, 3, 4},
                {{1, 0, 0, 0}, {2, 1, 0, 0}}, 2, -3.6287L, 0, 0, 1e-4L},
        LawCase{"PES_CoreTermOnly", Formula::PES, DisplayMode::Gravoscope, false, true, true, {1, 1, 2, 3, 4},
                {{1, 0, 0, 0}, {2, 1, 0, 0}}, 2, 0, 0, 0, 1e-300L},
        LawCase{"PES_OwnShellOnly", Formula::PES, DisplayMode::Gravoscope, true, false, true, {1, 1, 2, 3, 4},
                {{1, 0, 0, 0}, {2, 1, 0, 0}}, 2, -3.6287L, 0, 0, 1e-4L},
        LawCase{"PES_OuterShellsOnly", Formula::PES, DisplayMode::Gravoscope, true, true, false, {1, 1, 2, 3, 4},
                {{1, 0, 0, 0}, {2, 1, 0, 0}}, 2, 7.65e-13L, 0, 0, 0.01e-13L},
        // At u = 1 the own shell is -T2 = 15 * 1.029 / B; the force is -T2 here.
        LawCase{"PES_ShellPeakB1", Formula::PES, DisplayMode::Gravoscope, true, false, true, {1, 1, 2, 3, 4},
                {{1, 0, 0, 0}, {2, 1 / 1.029L, 0, 0}}, 2, 15 * 1.029L, 0, 0, 1e-9L},
        LawCase{"PES_ShellPeakB2", Formula::PES, DisplayMode::Gravoscope, true, false, true, {1, 2, 2, 3, 4},
                {{1, 0, 0, 0}, {2, 2 / 1.029L, 0, 0}}, 2, 15 * 1.029L / 2, 0, 0, 1e-9L},
        // Direction: the component is (d / r) times the radial value.
        LawCase{"E_DiagonalComponents", Formula::E, DisplayMode::Gravoscope, false, false, false, {1, 1, 0, 0, 0},
                {{1, 0, 0, 0}, {2, 0.6L, 0.8L, 0}}, 2, -0.6L * InvE, -0.8L * InvE, 0, 1e-15L}),
    [](const ::testing::TestParamInfo<LawCase>& info) { return info.param.name; });

// The two forces are deliberately not equal and opposite: about 0.812 on taon 1 and -0.368 on taon
// 31. Taking the parameters from the taon acted on would swap the sizes and fail both checks.
TEST(PairLaw, ExertingGroupGivesTheParameters) {
  Global g = EmptyScene();
  SetParametersOfGroup(g, 1, {1, 1, 1, 1, 1});
  SetParametersOfGroup(g, 2, {3, 2, 1, 1, 1});
  PlaceTaon(g, 1, 0, 0, 0);
  PlaceTaon(g, 31, 1, 0, 0);
  const LawSettings s;  // "E", Gravoscope: S = -1 for 1 - 31 = -30
  // On 1, from 31: exp(-B2 / 1) * (S * (-1) * A2 * B2) = 6 e^-2.
  EXPECT_NEAR(static_cast<double>(ForceX(g, s, 1)), static_cast<double>(6 * expl(-2.0L)), 1e-15);
  // On 31, from 1: exp(-B1) * (S * 1 * A1 * B1) = -e^-1.
  EXPECT_NEAR(static_cast<double>(ForceX(g, s, 31)), static_cast<double>(-InvE), 1e-15);
}

TEST(PairLaw, AbsentTaonChangesNoBit) {
  for (Formula formula : {Formula::E, Formula::PE, Formula::PES}) {
    SCOPED_TRACE(static_cast<int>(formula));
    Global g = EmptyScene();
    SetAllGroups(g, {1.5L, 1.25L, 2, 3, 4});
    PlaceTaon(g, 1, 0.1L, 0.2L, 0.3L);
    PlaceTaon(g, 2, 1, -0.5L, 0.25L);
    LawSettings s;
    s.formula = formula;
    // Reference values from the two present taons alone, taken before slots 3 and 4 are filled.
    const Extended before[3] = {ForceX(g, s, 1), ForceY(g, s, 1), ForceZ(g, s, 1)};
    // Slot 3 sits exactly on taon 1 and slot 4 holds a NaN, both absent.
    PlaceTaon(g, 3, 0.1L, 0.2L, 0.3L);
    PlaceTaon(g, 4, NAN, 0, 0);
    // Cleared after placing, so that the slots keep their positions but count as absent. If either
    // entered the sum, the zero distance to taon 1 or the NaN would show up as changed bits or a
    // fault.
    g.TaonPresent[3] = g.TaonPresent[4] = 0;
    const FloatFaultGuard guard;
    EXPECT_TRUE(SameBits(ForceX(g, s, 1), before[0]));
    EXPECT_TRUE(SameBits(ForceY(g, s, 1), before[1]));
    EXPECT_TRUE(SameBits(ForceZ(g, s, 1), before[2]));
    EXPECT_FALSE(FloatFaultGuard::Faulted());
  }
}

// "E" and "PE" use A and B alone: C, D and F that would break every shell
// term (0, negative) change nothing and raise no fault.
TEST(PairLaw, ExponentialFormulasComputeNoShellTerm) {
  for (Formula formula : {Formula::E, Formula::PE}) {
    SCOPED_TRACE(static_cast<int>(formula));
    Global g = EmptyScene();
    SetAllGroups(g, {1.5L, 1.25L, 2, 3, 4});
    PlaceTaon(g, 1, 0.1L, 0.2L, 0.3L);
    PlaceTaon(g, 31, 1, -0.5L, 0.25L);
    PlaceTaon(g, 60, -1, 0.5L, 0.75L);
    LawSettings s;
    s.formula = formula;
    Extended before[3][3];
    // One taon from each group, so each parameter set replaced below belongs to a taon that exerts
    // force on the other two.
    const int taons[3] = {1, 31, 60};
    for (int i = 0; i < 3; ++i) {
      before[i][0] = ForceX(g, s, taons[i]);
      before[i][1] = ForceY(g, s, taons[i]);
      before[i][2] = ForceZ(g, s, taons[i]);
    }
    // A and B repeat the values used for the reference, so only C, D and F differ between the two
    // rounds.
    SetParametersOfGroup(g, 1, {1.5L, 1.25L, 0, 0, 0});
    SetParametersOfGroup(g, 2, {1.5L, 1.25L, -2, -3, -4});
    SetParametersOfGroup(g, 3, {1.5L, 1.25L, 0, -1, NAN});
    // Opened after the reference round, so its scope holds just the repeated calls with the
    // unusable shell parameters.
    const FloatFaultGuard guard;
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(SameBits(ForceX(g, s, taons[i]), before[i][0]));
      EXPECT_TRUE(SameBits(ForceY(g, s, taons[i]), before[i][1]));
      EXPECT_TRUE(SameBits(ForceZ(g, s, taons[i]), before[i][2]));
    }
    EXPECT_FALSE(FloatFaultGuard::Faulted());
  }
}

TEST(PairLaw, AllSummandsLeftOutGiveZeroEverywhere) {
  Global g = MakeSixtyTaonScene();
  LawSettings s;
  s.formula = Formula::PES;
  // The switches act on the summands of "PES", which is why the formula is set first. With none
  // left, the sum over the partners must be exactly zero, not merely small, for every slot.
  s.LeaveOutT1 = s.LeaveOutT2 = s.LeaveOutT3 = true;
  for (int k = 1; k <= MaxTaons; ++k) {
    EXPECT_EQ(ForceX(g, s, k), 0) << k;
    EXPECT_EQ(ForceY(g, s, k), 0) << k;
    EXPECT_EQ(ForceZ(g, s, k), 0) << k;
  }
}

}  // namespace
}  // namespace orb
