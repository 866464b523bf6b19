#include "dynamics/StepScene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dynamics/PairLaw.h"
#include "figures/SampleScenes.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"

namespace orb {
namespace {

using testing::EmptyScene;
using testing::PlaceTaon;
using testing::SameBits;
using testing::SetAllGroups;

Global LoneMovingTaon() {
  Global g = EmptyScene();
  SetAllGroups(g, {1, 1, 2, 3, 4});
  PlaceTaon(g, 12, 0.5L, 0, 0);
  g.U[12] = g.UNext[12] = 1;
  return g;
}

TEST(StepScene, DampingFactorFollowsCool) {
  LawSettings s;
  EXPECT_EQ(DampingFactor(s), 1);
  s.Cool = true;
  EXPECT_EQ(DampingFactor(s), 0.99L);
}

TEST(StepScene, LoneTaonDrifts) {
  Stepper engine;
  Global g = LoneMovingTaon();
  const LawSettings s;
  ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);
  EXPECT_EQ(g.X[12], 0.5L + 0.001L);
  EXPECT_EQ(g.U[12], 1);
  EXPECT_EQ(g.Y[12], 0);
  EXPECT_EQ(g.V[12], 0);
}

TEST(StepScene, CoolDampsTheWholeVelocity) {
  Stepper engine;
  Global g = LoneMovingTaon();
  LawSettings s;
  s.Cool = true;
  ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);
  EXPECT_EQ(g.U[12], 0.99L);
  // Damping comes before the move, so the taon advances by 0.99 * 0.001 and not by 0.001.
  EXPECT_EQ(g.X[12], 0.5L + 0.99L * 0.001L);
  ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);
  EXPECT_EQ(g.U[12], 0.99L * 0.99L);
  EXPECT_NEAR(static_cast<double>(g.U[12]), 0.9801, 1e-15);
}

TEST(StepScene, ZeroTimeStepMovesNothingUnlessCooled) {
  Stepper engine;
  Global g = MakeSixtyTaonScene();
  g.Dt = 0;
  const Global before = g;
  LawSettings s;
  s.formula = Formula::PES;
  ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);
  // With Dt = 0, v + f * 0 is v and x + v * 0 is x, provided the forces are finite.
  EXPECT_TRUE(testing::SameStepState(g, before));

  s.Cool = true;
  ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);
  for (int k = 1; k <= MaxTaons; ++k) {
    EXPECT_TRUE(SameBits(g.X[k], before.X[k])) << k;
    EXPECT_TRUE(SameBits(g.Z[k], before.Z[k])) << k;
    // The damping factor does not depend on Dt, so it acts even when no time passes. The copy in
    // before still serves because the first step changed nothing.
    EXPECT_EQ(g.U[k], 0.99L * before.U[k]) << k;
    EXPECT_EQ(g.W[k], 0.99L * before.W[k]) << k;
  }
}

// Both forces come from the positions at the start of the step, so two lone
// taons of one group get exactly opposite kicks, whichever comes first.
TEST(StepScene, SameGroupPairGetsOppositeKicks) {
  Stepper engine;
  for (Formula formula : {Formula::E, Formula::PE, Formula::PES}) {
    SCOPED_TRACE(static_cast<int>(formula));
    Global g = EmptyScene();
    SetAllGroups(g, {1, 2.718L, 5, 10, 20});
    PlaceTaon(g, 4, 0.1L, 0.2L, -0.3L);
    PlaceTaon(g, 9, 0.9L, -0.45L, 0.35L);
    LawSettings s;
    s.formula = formula;
    ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);
    EXPECT_NE(g.U[4], 0);
    // Negation flips only the sign bit, so the two magnitudes must agree to the last bit; a
    // tolerance would hide a difference in rounding.
    EXPECT_TRUE(SameBits(g.U[4], -g.U[9]));
    EXPECT_TRUE(SameBits(g.V[4], -g.V[9]));
    EXPECT_TRUE(SameBits(g.W[4], -g.W[9]));
  }
}

TEST(StepScene, AbsentSlotKeepsEveryValue) {
  Stepper engine;
  Global g = MakeSixtyTaonScene();
  // Slot 20 absent with distinct values in every array; slot 21 absent on
  // top of present taon 22.
  g.TaonPresent[20] = 0;
  // With fifteen different values, a copy between arrays is seen: publishing XNext into X would
  // turn 1 into 2.
  g.X[20] = 1; g.XNext[20] = 2; g.PlotX[20] = 3; g.U[20] = 4; g.UNext[20] = 5;
  g.Y[20] = 6; g.YNext[20] = 7; g.PlotY[20] = 8; g.V[20] = 9; g.VNext[20] = 10;
  g.Z[20] = 11; g.ZNext[20] = 12; g.PlotZ[20] = 13; g.W[20] = 14; g.WNext[20] = 15;
  g.TaonPresent[21] = 0;
  // A pair at zero distance would fail the step, so Ok below shows that slot 21 takes no part in
  // the forces.
  g.X[21] = g.X[22]; g.Y[21] = g.Y[22]; g.Z[21] = g.Z[22];
  const Global before = g;
  LawSettings s;
  s.formula = Formula::PES;
  for (int step = 0; step < 3; ++step) ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);
  for (int k : {20, 21}) {
    SCOPED_TRACE(k);
    for (auto array : {&Global::X, &Global::Y, &Global::Z, &Global::U, &Global::V, &Global::W, &Global::XNext,
                       &Global::YNext, &Global::ZNext, &Global::UNext, &Global::VNext, &Global::WNext,
                       &Global::PlotX, &Global::PlotY, &Global::PlotZ})
      EXPECT_TRUE(SameBits((g.*array)[k], (before.*array)[k]));
  }
  // Taon 22 did move, so the absent slots were not kept merely because the steps did nothing.
  EXPECT_FALSE(SameBits(g.X[22], before.X[22]));
}

// After an edit of the current arrays alone the step still advances from the
// next-step arrays, and then every copy agrees again.
TEST(StepScene, PublishesNextStepValuesEverywhere) {
  Stepper engine;
  Global g = MakeSixtyTaonScene();
  g.X[5] += 0.25L;
  g.U[5] = 7;
  const Global before = g;
  LawSettings s;
  s.formula = Formula::PE;
  ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);
  for (int k = 1; k <= MaxTaons; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(SameBits(g.X[k], g.XNext[k]));
    EXPECT_TRUE(SameBits(g.X[k], g.PlotX[k]));
    EXPECT_TRUE(SameBits(g.Y[k], g.YNext[k]));
    EXPECT_TRUE(SameBits(g.Y[k], g.PlotY[k]));
    EXPECT_TRUE(SameBits(g.Z[k], g.ZNext[k]));
    EXPECT_TRUE(SameBits(g.Z[k], g.PlotZ[k]));
    EXPECT_TRUE(SameBits(g.U[k], g.UNext[k]));
    EXPECT_TRUE(SameBits(g.V[k], g.VNext[k]));
    EXPECT_TRUE(SameBits(g.W[k], g.WNext[k]));
  }
  // The force comes from the edited position, the motion from the next-step
  // values.
  const Extended fx = ForceX(before, s, 5);
  // The edited velocity 7 plays no part, since the sum starts from UNext. The leading 1 is the
  // damping factor with Cool off.
  EXPECT_TRUE(SameBits(g.U[5], 1 * (before.UNext[5] + fx * before.Dt)));
  // Uses the velocity just computed, not the old one; the 0.25 shift reaches the new position only
  // through the force.
  EXPECT_TRUE(SameBits(g.X[5], before.XNext[5] + g.U[5] * before.Dt));
}

// On several threads a step's tasks publish each taon as they move it; when
// one taon comes out non-finite or a fault is raised, the step puts back what
// they published, so the state is as it was to the last bit, and the next
// step from it is the law's.
TEST(StepScene, AFailedStepOnSeveralThreadsLeavesTheStateAsItWas) {
  struct Fault {
    const char* name;
    Formula formula;
    void (*arrange)(Global&);
  };
  const Fault faults[] = {
      // Only one taon's move overflows; every other taon moves and is published.
      {"LastTaonOverflows", Formula::E, [](Global& g) { g.XNext[60] = 1.189e4932L, g.UNext[60] = 1e4932L; }},
      {"FirstTaonOverflows", Formula::PE, [](Global& g) { g.YNext[1] = -1.189e4932L, g.VNext[1] = -1e4932L; }},
      {"MiddleTaonOverflows", Formula::PES, [](Global& g) { g.ZNext[31] = 1.189e4932L, g.WNext[31] = 1e4932L; }},
      {"Coincident", Formula::E, [](Global& g) { PlaceTaon(g, 60, g.X[59], g.Y[59], g.Z[59]); }},
      {"QuietNaNPosition", Formula::PE, [](Global& g) { g.X[33] = NAN; }},
  };
  for (const Fault& f : faults) {
    for (int threads : {2, 3, 8, 15}) {
      SCOPED_TRACE(::testing::Message() << f.name << ", " << threads << " threads");
      Stepper engine;
      engine.SetThreads(threads);
      LawSettings s;
      s.formula = f.formula;
      Global g = MakeSixtyTaonScene();
      ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);  // the pass's buffers hold a step already
      f.arrange(g);
      const Global before = g;
      EXPECT_EQ(StepScene(engine, g, s), StepResult::FloatFault);
      EXPECT_TRUE(testing::SameStepState(g, before));
    }
  }
  // The state put back steps on as the law does.
  Stepper engine;
  engine.SetThreads(8);
  Global g = MakeSixtyTaonScene();
  g.XNext[60] = 1.189e4932L;
  g.UNext[60] = 1e4932L;
  ASSERT_EQ(StepScene(engine, g, {}), StepResult::FloatFault);
  g.XNext[60] = g.X[60];
  g.UNext[60] = g.U[60];
  Global written = g;
  ASSERT_EQ(StepScene(engine, g, {}), StepResult::Ok);
  ASSERT_EQ(literal::StepScene(written, {}), StepResult::Ok);
  EXPECT_TRUE(testing::SameStepState(g, written));
}

}  // namespace
}  // namespace orb
