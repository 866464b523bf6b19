#include "view/PanelScale.h"

#include <gtest/gtest.h>

namespace orb {
namespace {

// The design size and anything up to 800 pixels wide keep the design's sizes;
// wider, the panel grows with the width, within a cap and within the height
// the lower panel has.
TEST(PanelScale, GrowsWithTheWidthWithinTheCapAndThePanelsHeight) {
  struct Case {
    int width, panHeight;
    double want;
  };
  const Case cases[] = {
      {596, 182, 1.0},            // the design size
      {800, 289, 1.0},            // not yet wider than where growth starts
      {1280, 429, 1 + 480.0 / 1680},  // 480 pixels beyond: 2/7 larger
      {1920, 519, 1 + 1120.0 / 1680},  // two thirds larger
      {2060, 600, 1.75},
      {4000, 2000, 1.75},         // the cap
      {1920, 182, 1.0},           // a dragged-down panel has no room to grow
      {1920, 272, 1.5},           // as tall as 1.5 times the design's contents
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.panHeight);
    EXPECT_DOUBLE_EQ(PanelScaleFor(c.width, c.panHeight), c.want);
  }
}

TEST(PanelScale, LengthsAreTheDesignsAtOneAndRoundedAbove) {
  for (int length : {0, 1, 9, 21, 243}) EXPECT_EQ(ScaledLength(length, 1.0), length);
  EXPECT_EQ(ScaledLength(9, 4.0 / 3), 12);
  EXPECT_EQ(ScaledLength(25, 4.0 / 3), 33);  // 33.33
  EXPECT_EQ(ScaledLength(21, 1.5), 32);      // 31.5 rounds up
}

}  // namespace
}  // namespace orb
