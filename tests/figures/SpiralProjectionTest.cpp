/*
 * Builds the spiral, projects its 19 vertices with a zero-spin matrix and checks the pixels, then
 * projects again to show that the pass changes nothing.
 */
#include <gtest/gtest.h>

#include "figures/Figures.h"
#include "model/Global.h"
#include "view/Projection.h"

namespace orb {
namespace {

// The freshly built figure seen face-on: zero spin, Scale 120, no pan.
class BuiltSpiral : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplyStartDefaults(g_);
    ComputeCenter(g_, 800, 500);
    BuildFigure(g_);
    BuildSpinMatrix(g_);
  }
  Global g_;
};

// Vertex 3 has z = 0.866025, and 60 * 0.866025 = 51.96 rounds to 52 pixels below the centre.
// Vertices 4 and 5 differ only in y, the viewing direction, so they share a pixel.
TEST_F(BuiltSpiral, BaseTriangleFaceOnAtSixtyPixelsPerUnit) {
  RotateAndProjectPoints(g_, 19);
  struct Case { int k, dx, dy; };
  for (const Case& c : {Case{1, 0, 0}, Case{2, 60, 0}, Case{3, 30, 52}, Case{4, 30, 17},
                        Case{5, 30, 17}}) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(g_.ScreenX[c.k], g_.CenterX + c.dx);
    EXPECT_EQ(g_.ScreenY[c.k], g_.CenterY + c.dy);
    EXPECT_EQ(g_.ScreenValid[c.k], 1);
  }
}

TEST_F(BuiltSpiral, ZeroSpinKeepsTheVerticesAndThePicture) {
  const Global built = g_;
  RotateAndProjectPoints(g_, 19);
  const Global once = g_;
  RotateAndProjectPoints(g_, 19);
  EXPECT_EQ(g_.PlotX, built.PlotX);
  EXPECT_EQ(g_.PlotY, built.PlotY);
  EXPECT_EQ(g_.PlotZ, built.PlotZ);
  EXPECT_EQ(g_.ScreenX, once.ScreenX);
  EXPECT_EQ(g_.ScreenY, once.ScreenY);
}

}  // namespace
}  // namespace orb
