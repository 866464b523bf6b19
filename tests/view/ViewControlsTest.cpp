/*
 * These tests drive the view controls on a plain Global and read the result back from its fields,
 * with no window involved. Button presses and drag releases are given a redraw callback, and a
 * recorder copies the state at that moment, so a test can tell what the redraw saw from what was
 * left afterwards. In the taon view a rotation ends up in the stored view angles, while in the
 * figure view it lives in the spin angles and the view angles stay as they were. The last tests
 * fit the scene to an area and project the taons again to check where they land on the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "figures/Figures.h"
#include "figures/SpiralView.h"
#include "model/Global.h"
#include "testkit/RasterCanvas.h"
#include "view/Projection.h"
#include "view/ViewControls.h"

namespace orb {
namespace {

// Holds one Global and the snapshots taken by the redraws. Googletest builds a new fixture for
// each test, but a loop inside a test keeps changing the same g_, so the loops set again the
// fields they depend on.
class ViewControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplyStartDefaults(g_);
    ApplyFinalDefaults(g_);
    // Zero selects the taon view; the figure tests set SpiralMode to 1 after this has run.
    g_.SpiralMode = 0;
  }
  // A redraw that counts its calls and keeps the spin and view angles it saw.
  ViewRedraw recorder() {
    // The whole state is copied, so a spin that is reset after the redraw is still visible in
    // seen_. The callback captures the fixture and must not outlive it.
    return [this] { seen_.push_back(g_); };
  }
  Global g_;
  std::vector<Global> seen_;
};

TEST_F(ViewControlsTest, TrackBarPositionsSetBothStepsFromTheTable) {
  struct Row { int p; Extended angle, zoom; };
  // The two steps do not grow in proportion: from position 4 to 5 the angle step doubles, while
  // the zoom step only goes from 5 to 7.
  for (const Row& r : {Row{0, 0.0005L, 0.5L}, Row{1, 0.001L, 1}, Row{2, 0.002L, 2}, Row{3, 0.003L, 3},
                       Row{4, 0.005L, 5}, Row{5, 0.01L, 7}, Row{6, 0.05L, 10}, Row{7, 0.1L, 15},
                       Row{8, 0.5L, 20}, Row{9, 1, 30}, Row{10, 2, 50}}) {
    SCOPED_TRACE(r.p);
    EXPECT_TRUE(ApplyTrackBarPosition(g_, r.p));
    EXPECT_EQ(g_.AngleStep, r.angle);
    EXPECT_EQ(g_.ZoomStep, r.zoom);
  }
  // A position outside 0 to 10 is refused and the steps stay as they were, here the 50 left by
  // position 10.
  for (int outside : {-1, 11}) {
    EXPECT_FALSE(ApplyTrackBarPosition(g_, outside));
    EXPECT_EQ(g_.ZoomStep, 50);
  }
}

TEST_F(ViewControlsTest, TrackBarToThreeAndBackToFiveLeavesZoomStepSeven) {
  // The start pairs ZoomStep 3 with AngleStep 0.01, but the table has 3 beside 0.003 and 0.01
  // beside 7. Once the track bar has moved, no position brings the start pair back.
  EXPECT_EQ(g_.ZoomStep, 3);  // the start value is no row of the table
  ApplyTrackBarPosition(g_, 3);
  ApplyTrackBarPosition(g_, 5);
  EXPECT_EQ(g_.ZoomStep, 7);
  EXPECT_EQ(g_.AngleStep, 0.01L);
}

TEST_F(ViewControlsTest, ZoomOutSubtractsThenDivides) {
  struct Case { Extended zoomStep, scale; std::vector<Extended> after; };
  // One call takes off three zoom steps while the scale is large enough and otherwise divides by
  // the zoom step. With step 3, 30 becomes 30 - 9 = 21, then 21 / 3 = 7, although 21 - 9 would
  // still be positive. With step 0.5 the division enlarges, 3 / 0.5 = 6, so the scale goes round
  // in a circle.
  const Case cases[] = {
      {3, 30, {21, 7, 7.0L / 3}},
      {3, 120, {111, 102}},
      {1, 12, {9, 6, 6, 6}},                // division by 1 below 9
      {0.5L, 6, {4.5L, 3, 6, 4.5L, 3, 6}},  // doubles below 4.5
      {3, -6, {-2}},                        // a negative scale is divided
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.zoomStep));
    g_.ZoomStep = c.zoomStep;
    g_.Scale = c.scale;
    for (Extended want : c.after) {
      ZoomOut(g_);
      EXPECT_EQ(g_.Scale, want);
    }
  }
}

TEST_F(ViewControlsTest, ZoomOutFromTheStartNeverReachesZero) {
  // By the rule above, 120 loses 9 eleven times and reaches 21; the other 29 calls divide by 3,
  // which leaves about 3e-13, small but still positive.
  for (int i = 0; i < 40; ++i) ZoomOut(g_);
  EXPECT_GT(g_.Scale, 0);
  EXPECT_LT(g_.Scale, 1e-10L);
}

TEST_F(ViewControlsTest, ZoomInAddsThreeSteps) {
  for (Extended step : {0.5L, 3.0L, 50.0L}) {
    g_.ZoomStep = step;
    g_.Scale = 120;
    ZoomIn(g_);
    EXPECT_EQ(g_.Scale, 120 + 3 * step);
  }
}

TEST_F(ViewControlsTest, RotationButtonsTurnTheTaonViewOnceAndClearTheirSpin) {
  struct Case { RotationButton b; Extended theta, psi, phi; };
  // Phi runs against the other two: the plain DaoPhi button adds to its angle, while plain DaoTeta
  // and DaoPsi subtract.
  const Case cases[] = {{RotationButton::DaoTeta, -1, 0, 0}, {RotationButton::DaoTeta1, 1, 0, 0},
                        {RotationButton::DaoPsi, 0, -1, 0},  {RotationButton::DaoPsi1, 0, 1, 0},
                        {RotationButton::DaoPhi, 0, 0, 1},   {RotationButton::DaoPhi1, 0, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.b));
    // The presses add to the angles already there, so without this reset a case would start from
    // the turn of the one before.
    g_.ViewTheta = g_.ViewPsi = g_.ViewPhi = 0;
    seen_.clear();
    PressRotationButton(g_, c.b, recorder());
    ASSERT_EQ(seen_.size(), 1u);
    // The snapshot already holds the new angle, so the turn is stored before the redraw runs;
    // otherwise the picture would lag one press behind.
    EXPECT_EQ(seen_[0].ViewTheta, c.theta * 0.01L);
    EXPECT_EQ(seen_[0].ViewPsi, c.psi * 0.01L);
    EXPECT_EQ(seen_[0].ViewPhi, c.phi * 0.01L);
    EXPECT_EQ(g_.ViewTheta, c.theta * 0.01L);
    EXPECT_EQ(g_.SpinTheta, 0);
    EXPECT_EQ(g_.SpinPsi, 0);
    EXPECT_EQ(g_.SpinPhi, 0);
  }
}

TEST_F(ViewControlsTest, RotationButtonInTheFigureViewSpinsOnlyDuringTheRedraw) {
  g_.SpiralMode = 1;
  g_.SpinPhi = 0.3L;  // left set by a drag with "ShowSpin" on
  PressRotationButton(g_, RotationButton::DaoTeta, recorder());
  ASSERT_EQ(seen_.size(), 1u);
  // Here the step is in the spin while the figure is drawn and is gone afterwards, because the
  // drawing itself turns the stored figure and a spin left set would turn it again at the next
  // redraw.
  EXPECT_EQ(seen_[0].SpinTheta, -0.01L);
  EXPECT_EQ(seen_[0].ViewTheta, 0);
  EXPECT_EQ(g_.SpinTheta, 0);
  EXPECT_EQ(g_.SpinPhi, 0.3L) << "only the button's own angle is reset";
}

TEST_F(ViewControlsTest, TwoPressesTurnTheFigureTwiceAboutX) {
  g_.SpiralMode = 1;
  BuildFigure(g_);
  const Global built = g_;
  test::RasterCanvas canvas(200, 200);
  const ViewRedraw drawSpiral = [&] { DrawSpiral(g_, canvas, {0, 0, 200, 200}); };
  PressRotationButton(g_, RotationButton::DaoTeta1, drawSpiral);
  PressRotationButton(g_, RotationButton::DaoTeta1, drawSpiral);
  // DrawSpiral turns the stored plot points by the spin, so two presses of 0.01 add up to one turn
  // of 0.02 from the built figure. X is the axis and must not change.
  const Extended c = cosl(0.02L), s = sinl(0.02L);
  for (int k = 1; k <= 19; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(g_.PlotX[k], built.PlotX[k], 1e-15L);
    EXPECT_NEAR(g_.PlotY[k], c * built.PlotY[k] - s * built.PlotZ[k], 1e-15L);
    EXPECT_NEAR(g_.PlotZ[k], s * built.PlotY[k] + c * built.PlotZ[k], 1e-15L);
  }
  EXPECT_EQ(g_.ViewTheta, 0);
}

// One press and release with the state expected afterwards. No row expects a turn in both the view
// and the spin angles: a drag is folded into the view, kept as spin, or dropped.
struct DragCase {
  const char* name;
  DragButton button;
  int fromX, fromY, toX, toY;
  bool spiral, showSpin;
  Extended viewTheta, viewPsi, viewPhi, scale;     // after the release
  Extended spinTheta, spinPsi, spinPhi;            // after the release
};

TEST_F(ViewControlsTest, DragRule) {
  // A left drag of 10 right and 5 down gives phi -10 * 0.01 = -0.1 and theta 5 * 0.01 = 0.05. With
  // the right button, height changes the scale by ZoomStep a pixel: 20 down gives 120 - 3 * 20 =
  // 60, 5 up gives 120 + 15 = 135. Sideways it turns psi, 20 right being -0.2.
  const DragCase cases[] = {
      {"left drag in the taon view", DragButton::Other, 100, 50, 110, 55, false, false, 0.05L, 0, -0.1L, 120, 0, 0, 0},
      {"taon view folds the spin even with ShowSpin", DragButton::Other, 100, 50, 110, 55, false, true, 0.05L, 0, -0.1L, 120, 0, 0, 0},
      {"right drag down zooms out", DragButton::Right, 10, 10, 10, 30, false, false, 0, 0, 0, 60, 0, 0, 0},
      {"right drag to the right turns in the plane", DragButton::Right, 10, 10, 30, 5, false, false, 0, -0.2L, 0, 135, 0, 0, 0},
      {"figure keeps spinning with ShowSpin", DragButton::Other, 100, 50, 110, 55, true, true, 0, 0, 0, 120, 0.05L, 0, -0.1L},
      {"figure without ShowSpin stops", DragButton::Other, 100, 50, 110, 55, true, false, 0, 0, 0, 120, 0, 0, 0},
      {"release at the press position", DragButton::Other, 40, 40, 40, 40, false, false, 0, 0, 0, 120, 0, 0, 0},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything is set back to the defaults, since angles, scale and press positions from the
    // previous row would otherwise carry over.
    g_ = Global{};
    SetUp();
    g_.SpiralMode = c.spiral;
    seen_.clear();
    RecordMouseDown(g_, c.button, c.fromX, c.fromY);
    ApplyDragRelease(g_, c.button, c.toX, c.toY, c.showSpin, recorder());
    // One redraw is due for every row, even when the mouse is released where it was pressed.
    ASSERT_EQ(seen_.size(), 1u);
    // Angles are pixel counts times AngleStep, equal to the decimals to the last bits.
    auto near = [](Extended a, Extended b) { return fabsl(a - b) <= 1e-17L; };
    // The comparison stays in Extended because EXPECT_NEAR works on doubles, which are too coarse
    // near 0.1 for a tolerance of 1e-17.
    EXPECT_TRUE(near(g_.ViewTheta, c.viewTheta)) << "ViewTheta";
    EXPECT_TRUE(near(g_.ViewPsi, c.viewPsi)) << "ViewPsi";
    EXPECT_TRUE(near(g_.ViewPhi, c.viewPhi)) << "ViewPhi";
    EXPECT_EQ(g_.Scale, c.scale);
    EXPECT_TRUE(near(g_.SpinTheta, c.spinTheta)) << "SpinTheta";
    EXPECT_TRUE(near(g_.SpinPsi, c.spinPsi)) << "SpinPsi";
    EXPECT_TRUE(near(g_.SpinPhi, c.spinPhi)) << "SpinPhi";
    // A stopped spin must be exactly zero; the tolerance above would let a tiny remainder pass,
    // and that would keep the figure turning.
    EXPECT_EQ(g_.SpinTheta == 0, c.spinTheta == 0);
    EXPECT_EQ(g_.SpinPhi == 0, c.spinPhi == 0);
  }
}

TEST_F(ViewControlsTest, FigureRedrawSeesTheDragSpinWhateverShowSpinSays) {
  g_.SpiralMode = 1;
  RecordMouseDown(g_, DragButton::Other, 0, 0);
  ApplyDragRelease(g_, DragButton::Other, 3, 0, false, recorder());
  ASSERT_EQ(seen_.size(), 1u);
  // Three pixels to the right give -3 * 0.01, present during the redraw even though ShowSpin is
  // off and the spin is cleared afterwards.
  EXPECT_LE(fabsl(seen_[0].SpinPhi + 0.03L), 1e-17L);
  EXPECT_EQ(g_.SpinPhi, 0);
}

TEST_F(ViewControlsTest, EachButtonKeepsItsOwnPressPosition) {
  RecordMouseDown(g_, DragButton::Right, 5, 6);
  EXPECT_EQ(g_.MouseDownX, 0);
  EXPECT_EQ(g_.MouseDownY, 0);
  // A left release with no left press measures from (0, 0).
  ApplyDragRelease(g_, DragButton::Other, 2, 0, false, recorder());
  // The right press at (5, 6) plays no part: the distance is 2 - 0, not 2 - 5.
  EXPECT_EQ(g_.ViewPhi, -0.02L);
  EXPECT_EQ(g_.RightDownX, 5);
  EXPECT_EQ(g_.RightDownY, 6);
}

TEST_F(ViewControlsTest, PanAndMoveToCenter) {
  // Each call moves the pan by 5, so one step left and two right end at +5.
  PanView(g_, PanDirection::Left);
  EXPECT_EQ(g_.PanX, -5);
  PanView(g_, PanDirection::Right);
  PanView(g_, PanDirection::Right);
  EXPECT_EQ(g_.PanX, 5);
  PanView(g_, PanDirection::Up);
  EXPECT_EQ(g_.PanY, -5);
  PanView(g_, PanDirection::Down);
  PanView(g_, PanDirection::Down);
  EXPECT_EQ(g_.PanY, 5);

  g_.Scale = 33;
  g_.ViewTheta = 0.7L;
  g_.SpinPhi = 0.2L;
  MoveToCenter(g_);
  EXPECT_EQ(g_.Scale, 120);
  EXPECT_EQ(g_.PanX, 0);
  EXPECT_EQ(g_.PanY, 0);
  // Only scale and pan go back; the direction of view and a running spin are kept.
  EXPECT_EQ(g_.ViewTheta, 0.7L);
  EXPECT_EQ(g_.SpinPhi, 0.2L);
}

// Places present taon k at (x, y, z) with its plot companions in line.
void PutTaon(Global& g, int k, Extended x, Extended y, Extended z) {
  g.TaonPresent[k] = 1;
  g.X[k] = g.PlotX[k] = x;
  g.Y[k] = g.PlotY[k] = y;
  g.Z[k] = g.PlotZ[k] = z;
}

TEST_F(ViewControlsTest, FitScenePutsEveryPresentTaonInsideTheArea) {
  struct Case {
    const char* what;
    DrawingArea area;
    int centerX, centerY;
    Extended scale, theta, phi;
  };
  // The design's area and a larger window's, turned views, a mirrored view.
  const Case cases[] = {
      {"design size", {0, 0, 604, 203}, 302, 102, 120, 0, 0},
      {"large window, turned", {0, 0, 1280, 600}, 640, 300, 5, 0.7L, -1.3L},
      {"far out, mirrored", {0, 0, 604, 203}, 302, 102, -4000, 2.1L, 0.4L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case works on its own copy, so the taons and the fitted scale do not reach the next
    // one.
    Global g = g_;
    g.TaonCount = 60;
    g.ShowNumbers = 1;  // room for the labels too
    g.CenterX = c.centerX;
    g.CenterY = c.centerY;
    g.Scale = c.scale;
    // A pan far off the area, which the fit has to replace rather than add to.
    g.PanX = 900;
    g.PanY = -700;
    g.ViewTheta = c.theta;
    g.ViewPhi = c.phi;
    PutTaon(g, 3, 40, -2, 7);
    PutTaon(g, 17, -35, 12, -9);
    PutTaon(g, 44, 0.5L, 30, 25);
    PutTaon(g, 60, 1, 1, 1);
    // An absent slot far away does not count.
    g.PlotX[20] = 1e9L;

    ASSERT_TRUE(FitScene(g, c.area));
    // A negative scale mirrors the picture, and fitting must change its size without flipping it.
    EXPECT_EQ(std::signbit(g.Scale), std::signbit(c.scale));
    EXPECT_EQ(g.ViewTheta, c.theta);
    // Screen positions are derived from scale and pan, so they have to be computed again after the
    // fit.
    ProjectTaons(g);
    // Each bound starts at the opposite edge, so that the taons pull it outwards to their own
    // extent.
    int left = c.area.right, right = c.area.left, top = c.area.bottom, bottom = c.area.top;
    for (int k : {3, 17, 44, 60}) {
      ASSERT_TRUE(g.ScreenValid[k]);
      left = std::min(left, g.ScreenX[k]);
      // The square and the number label written 2 pixels right of and below it.
      right = std::max(right, g.ScreenX[k] + 2 + 14);
      top = std::min(top, g.ScreenY[k]);
      bottom = std::max(bottom, g.ScreenY[k] + 2 + 14);
    }
    EXPECT_GE(left, c.area.left);
    EXPECT_LE(right, c.area.right);
    EXPECT_GE(top, c.area.top);
    EXPECT_LE(bottom, c.area.bottom);
    // The picture fills the area along one axis at least (not merely inside).
    const int width = c.area.right - c.area.left, height = c.area.bottom - c.area.top;
    // One scale serves both axes, so only the tighter axis can be filled; for the design size that
    // means more than 483 pixels across or 162 down.
    EXPECT_TRUE(right - left > width * 8 / 10 || bottom - top > height * 8 / 10)
        << left << ".." << right << " x " << top << ".." << bottom;
  }
}

TEST_F(ViewControlsTest, FitSceneCentresASinglePointAndLeavesAnEmptySceneAlone) {
  g_.TaonCount = 10;
  g_.CenterX = 302;
  g_.CenterY = 102;
  g_.Scale = 77;
  g_.PanX = 3;
  const Global before = g_;
  // With no taon present there is nothing to fit: the call reports false and leaves scale and pan
  // alone.
  EXPECT_FALSE(FitScene(g_, {0, 0, 604, 203}));
  EXPECT_EQ(g_.Scale, before.Scale);
  EXPECT_EQ(g_.PanX, before.PanX);

  PutTaon(g_, 4, 1000, 5, -800);
  g_.TaonPresent[5] = 1;
  g_.PlotX[5] = std::numeric_limits<Extended>::infinity();  // not finite: left out
  ASSERT_TRUE(FitScene(g_, {0, 0, 604, 203}));
  // A single point has no extent to derive a scale from, so the scale stays and only the pan
  // moves.
  EXPECT_EQ(g_.Scale, 77);
  ProjectTaons(g_);
  // The 2-pixel square is what gets centred: (604 - 2) / 2 = 301 and (203 - 2) / 2 = 100.5, hence
  // the tolerance of one pixel.
  EXPECT_NEAR(g_.ScreenX[4], 301, 1);
  EXPECT_NEAR(g_.ScreenY[4], 100, 1);
  // With its label shown, square and label are centred: (604 - 16) / 2, (203 - 16) / 2.
  g_.ShowNumbers = 1;
  ASSERT_TRUE(FitScene(g_, {0, 0, 604, 203}));
  ProjectTaons(g_);
  EXPECT_NEAR(g_.ScreenX[4], 294, 1);
  EXPECT_NEAR(g_.ScreenY[4], 93, 1);
  g_.ShowNumbers = 0;
  // An area with no room for a square changes nothing.
  const Global fitted = g_;
  // Labels are off again, so the refusal comes from the area alone; the pan is compared with the
  // fitted copy because the earlier fits have moved it.
  EXPECT_FALSE(FitScene(g_, {0, 0, 20, 20}));
  EXPECT_EQ(g_.PanX, fitted.PanX);
}

}  // namespace
}  // namespace orb
