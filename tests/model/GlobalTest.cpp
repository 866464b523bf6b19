/*
 * Checks the helper rules on slots and the values a Global holds when new, after the start
 * defaults and after the final defaults.
 */
#include <gtest/gtest.h>

#include "model/Global.h"

namespace orb {
namespace {

// The cases fit upper bounds of n - 30 for group 1 and n - 10 for group 2: 30 and 50 with 60
// slots, so slot 31 falls in group 2, but in group 3 with 40.
TEST(GroupRule, BoundsFollowTheSlotCount) {
  struct Case { int k, n, group; };
  for (const Case& c : {Case{1, 60, 1}, Case{30, 60, 1}, Case{31, 60, 2}, Case{50, 60, 2},
                        Case{51, 60, 3}, Case{60, 60, 3}, Case{10, 40, 1}, Case{11, 40, 2},
                        Case{31, 40, 3}}) {
    EXPECT_EQ(GroupOf(c.k, c.n), c.group) << "k=" << c.k << " n=" << c.n;
  }
}

TEST(ParityRule, OddAndEven) {
  EXPECT_TRUE(IsOdd(1));
  EXPECT_FALSE(IsOdd(2));
  EXPECT_TRUE(IsOdd(59));
  EXPECT_FALSE(IsOdd(60));
}

TEST(Global, LoadValuesAreZeroAndStartDefaultsFollowTheCreationOrder) {
  Global g;
  EXPECT_EQ(g.TaonCount, 0);
  EXPECT_EQ(g.Dt, 0);
  for (int k = 1; k <= MaxTaons; ++k) EXPECT_EQ(g.TaonPresent[k], 0);

  ApplyStartDefaults(g);
  EXPECT_EQ(g.Scale, 120);
  EXPECT_TRUE(g.SpiralMode);
  EXPECT_EQ(g.TaonCount, 60);
  EXPECT_EQ(g.FigureKind, 1);
  EXPECT_EQ(g.PanStep, 0) << "step sizes come only after the start file";

  ApplyFinalDefaults(g);
  EXPECT_EQ(g.PanStep, 5);
  EXPECT_EQ(g.ZoomStep, 3);
  EXPECT_EQ(g.AngleStep, 0.01L);
}

// Groups 1 and 3 must stay zero, which shows that setting group 2 reaches only its own fields.
TEST(Global, GroupParametersMapToTheirOwnNames) {
  Global g;
  SetParametersOfGroup(g, 2, {1, 2, 3, 4, 5});
  EXPECT_EQ(g.A2, 1);
  EXPECT_EQ(g.F2, 5);
  EXPECT_EQ(g.A1, 0);
  EXPECT_EQ(g.A3, 0);
  const GroupParameters p = ParametersOfGroup(g, 2);
  EXPECT_EQ(p.C, 3);
  EXPECT_EQ(p.D, 4);
}

}  // namespace
}  // namespace orb
