/*
 * Draws the spiral onto a raster canvas that records pens, lines and texts, and compares the
 * record with the edge table and the projected vertices. DrawSpiral projects as it draws, so the
 * screen coordinates in g_ are read after draw(). It also turns the plot points in place, so a
 * test that needs the built figure copies g_ first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "figures/Figures.h"
#include "figures/SpiralView.h"
#include "model/Global.h"
#include "testkit/RasterCanvas.h"
#include "view/Projection.h"

namespace orb {
namespace {

using test::RasterCanvas;

class SpiralViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplyStartDefaults(g_);
    ApplyFinalDefaults(g_);
    ComputeCenter(g_, 300, 300);  // the origin at pixel (150, 150)
    BuildFigure(g_);
  }
  // Each call gives a fresh canvas but works on the same g_, so with a non-zero spin a second call
  // starts from the points the first one turned.
  RasterCanvas draw() {
    RasterCanvas canvas(300, 300);
    DrawSpiral(g_, canvas, area_);
    return canvas;
  }
  const DrawingArea area_{0, 0, 300, 300};
  Global g_;
};

// The count fits a chain: 6 edges for the first tetrahedron and 3 for each of the 15 vertices
// added after it, 6 + 45 = 51. Ordering each pair makes an edge listed in both directions collapse
// into one.
TEST_F(SpiralViewTest, FiftyOneEdgesOfTheSixteenTetrahedraEachOnce) {
  std::set<std::pair<int, int>> edges;
  for (const SpiralEdge& e : SpiralEdges) edges.insert({std::min(e.a, e.b), std::max(e.a, e.b)});
  EXPECT_EQ(edges.size(), 51u);
  std::set<std::pair<int, int>> white;
  for (const SpiralEdge& e : SpiralEdges)
    if (e.colour == colour::White) white.insert({e.a, e.b});
  EXPECT_EQ(white, (std::set<std::pair<int, int>>{{1, 2}, {2, 10}, {10, 16}}));
}

TEST_F(SpiralViewTest, DrawsTheEdgesInTheirColourRunsBetweenProjectedVertices) {
  const RasterCanvas c = draw();
  // ClearView's black pen, then white, red, white, red, white, red.
  EXPECT_EQ(c.penChanges, (std::vector<Rgb>{colour::Black, colour::White, colour::Red, colour::White,
                                            colour::Red, colour::White, colour::Red}));
  // Lines are matched by index below, so this must hold before SpiralEdges is read at the same
  // positions.
  ASSERT_EQ(c.lines.size(), 51u);
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    const SpiralEdge& e = SpiralEdges[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(c.lines[i].colour, e.colour);
    EXPECT_EQ(c.lines[i].x1, g_.ScreenX[e.a]);
    EXPECT_EQ(c.lines[i].y1, g_.ScreenY[e.a]);
    EXPECT_EQ(c.lines[i].x2, g_.ScreenX[e.b]);
    EXPECT_EQ(c.lines[i].y2, g_.ScreenY[e.b]);
  }
  // Face-on, edge 1-2 runs from (150, 150) to (210, 150).
  EXPECT_EQ(c.lines[0].x1, 150);
  EXPECT_EQ(c.lines[0].x2, 210);
  EXPECT_EQ(c.lines[0].y2, 150);
  // This pixel lies on edge 1-2, so it also shows that no later red edge is drawn over it.
  EXPECT_EQ(c.at(170, 150), colour::White);
  EXPECT_EQ(c.at(5, 5), colour::Black);
  EXPECT_TRUE(c.texts.empty());
}

TEST_F(SpiralViewTest, NumbersInLimeOnBlackAtTheVertices) {
  g_.ShowNumbers = 1;
  const RasterCanvas c = draw();
  ASSERT_EQ(c.texts.size(), 19u);
  for (int k = 1; k <= 19; ++k) {
    const RasterCanvas::Text& t = c.texts[k - 1];
    SCOPED_TRACE(k);
    EXPECT_EQ(t.text, std::to_string(k));
    EXPECT_EQ(t.x, g_.ScreenX[k]);
    EXPECT_EQ(t.y, g_.ScreenY[k]);
    EXPECT_EQ(t.colour, colour::Lime);
    EXPECT_EQ(t.background, colour::Black);
  }
  // Edge 1-4 leaves (150, 150) towards (180, 167) and would pass here; the label's black
  // background covers it, so the numbers must be drawn after the lines.
  EXPECT_EQ(c.at(151, 151), colour::Black) << "label 1 hides the lines under its cell";
}

TEST_F(SpiralViewTest, EveryDrawingTurnsTheVerticesFurther) {
  const Global built = g_;
  g_.SpinPsi = 0.1L;
  draw();
  draw();
  // Two turns by 0.1 about the y axis: x' = c x + s z, z' = -s x + c z.
  const Extended c = cosl(0.2L), s = sinl(0.2L);
  for (int k = 1; k <= 19; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(g_.PlotX[k], c * built.PlotX[k] + s * built.PlotZ[k], 1e-15L);
    EXPECT_NEAR(g_.PlotY[k], built.PlotY[k], 1e-15L);
    EXPECT_NEAR(g_.PlotZ[k], -s * built.PlotX[k] + c * built.PlotZ[k], 1e-15L);
  }
}

TEST_F(SpiralViewTest, OtherFigureKindLeavesABlackViewAndTheVerticesAlone) {
  g_.FigureKind = 2;
  // With a spin set, a turn made despite the other figure kind would show in the plot points.
  g_.SpinTheta = 0.5L;
  const Global before = g_;
  const RasterCanvas c = draw();
  EXPECT_TRUE(c.lines.empty());
  EXPECT_EQ(c.at(170, 150), colour::Black);
  EXPECT_EQ(g_.PlotX, before.PlotX);
  EXPECT_EQ(g_.PlotZ, before.PlotZ);
}

}  // namespace
}  // namespace orb
