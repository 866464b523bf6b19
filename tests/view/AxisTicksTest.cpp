#include "view/AxisTicks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orb {
namespace {

// Round ends and steps; a step axis in whole steps; a distance axis never below 0.
TEST(AxisTicks, RoundEndsWholeStepsAndAFloor) {
  struct Case {
    double low, high;
    int maxTicks;
    bool whole, floor;
    AxisTicks want;
  };
  const Case cases[] = {
      {0, 345771, 5, true, false, {0, 400000, 100000}},
      {0, 3, 5, true, false, {0, 3, 1}},           // never half a step
      {0.000259, 0.000731, 4, false, false, {0.0002, 0.0008, 0.0002}},
      {-0.0235, 0.09, 4, false, true, {0, 0.1, 0.05}},  // a distance: no tick below 0
      {5, 5, 4, false, false, {4.5, 5.5, 0.5}},    // one value: a band around it
      {-2.07e-5, 1.3e-5, 4, false, false, {-4e-5, 2e-5, 2e-5}},  // 1e-5 would give five intervals
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.low << " .. " << c.high);
    const AxisTicks t = RoundTicks(c.low, c.high, c.maxTicks, c.whole, c.floor, 0);
    EXPECT_NEAR(t.low, c.want.low, 1e-12);
    EXPECT_NEAR(t.high, c.want.high, 1e-12);
    EXPECT_NEAR(t.step, c.want.step, 1e-12);
    EXPECT_LE(t.low, c.floor ? std::max(c.low, 0.0) : c.low);
    if (c.floor) EXPECT_GE(t.low, 0);
    EXPECT_GE(t.high, c.high);
    EXPECT_LE((t.high - t.low) / t.step, c.maxTicks + 0.5);
  }
}

}  // namespace
}  // namespace orb
