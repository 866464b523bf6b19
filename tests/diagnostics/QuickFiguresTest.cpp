#include <gtest/gtest.h>

#include <cmath>

#include "diagnostics/QuickFigures.h"
#include "figures/SampleScenes.h"
#include "testkit/LiteralLaw.h"

namespace orb {
namespace {

// The exact closest distance lies within the bounds on the steps of the
// sixty-taon scene, on that scene scaled far up and down, and with two taons
// a hair apart; beyond the range of double the bounds say nothing.
TEST(ClosestDistanceBounds, HoldTheExactDistance) {
  Global g = MakeSixtyTaonScene();
  for (int step = 0; step < 30; ++step) {
    for (const Extended scale : {1.0L, 0x1p90L, 0x1p-90L, 3.7e-20L}) {
      Global s = g;
      for (int k = 1; k <= MaxTaons; ++k) {
        s.X[k] *= scale;
        s.Y[k] *= scale;
        s.Z[k] *= scale;
      }
      s.X[7] = s.X[8] + 5 * scale * 0x1p-60L;
      s.Y[7] = s.Y[8];
      s.Z[7] = s.Z[8];
      for (const Global* state : {&g, &s}) {
        const Extended exact = ClosestDistance(*state);
        const DistanceBounds b = ClosestDistanceBounds(*state);
        EXPECT_LE(b.low, exact) << step << " " << static_cast<double>(scale);
        EXPECT_GE(b.high, exact) << step << " " << static_cast<double>(scale);
        if (scale == 1.0L) {
          EXPECT_LT(b.high - b.low, exact * 1e-12L + 1e-12L);
        }
      }
    }
    ASSERT_EQ(literal::StepScene(g, {}), StepResult::Ok);
  }
  Global huge = g;
  huge.X[3] = 0x1p200L;
  EXPECT_EQ(ClosestDistanceBounds(huge).low, 0);
  EXPECT_EQ(ClosestDistanceBounds(huge).high, INFINITY);
}

}  // namespace
}  // namespace orb
