#include "view/TrailHistory.h"

#include <gtest/gtest.h>

#include "model/Global.h"
#include "testkit/RasterCanvas.h"
#include "view/TaonRendering.h"

namespace orb {
namespace {

using test::RasterCanvas;

// One unit is one pixel (Scale 2) with the origin at pixel (0, 0), so taon
// k placed at (x, 0, z) is drawn at pixel (x, z), as in the taon drawing tests.
class Trails : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplyStartDefaults(g_);
    ApplyFinalDefaults(g_);
    g_.SpiralMode = 0;
    g_.Scale = 2;
    g_.StepCount = 0;
  }
  void place(int k, int x, int y) {
    g_.TaonPresent[k] = 1;
    g_.PlotX[k] = x;
    g_.PlotZ[k] = y;
    g_.PlotY[k] = 7;
  }
  // Draws the taons with trails as the step `step` would.
  void drawAt(int step, RasterCanvas& canvas, DisplayMode mode = DisplayMode::Gravoscope) {
    g_.StepCount = step;
    DrawTaonsWithTrails(g_, canvas, area_, mode, trails_);
  }
  const DrawingArea area_{0, 0, 200, 100};
  Global g_;
  TrailHistory trails_{4};
};

TEST_F(Trails, KeepsTheNewestDrawingsOneAStep) {
  RasterCanvas canvas(200, 100);
  for (int step = 1; step <= 6; ++step) {
    place(1, 10 * step, 20);
    drawAt(step, canvas);
  }
  ASSERT_EQ(trails_.size(), 4u);
  for (std::size_t age = 0; age < 4; ++age) {
    EXPECT_TRUE(trails_.at(age, 1).shown);
    EXPECT_EQ(trails_.at(age, 1).x, 60 - 10 * static_cast<int>(age)) << age;
  }
  EXPECT_FALSE(trails_.at(0, 2).shown) << "an absent taon has no trail";

  // A redrawing at the same step (the view turned) replaces the newest.
  place(1, 65, 20);
  drawAt(6, canvas);
  EXPECT_EQ(trails_.size(), 4u);
  EXPECT_EQ(trails_.at(0, 1).x, 65);
  EXPECT_EQ(trails_.at(1, 1).x, 50);

  // A step that moves no taon by a pixel adds nothing.
  g_.PlotX[1] = 65.2L;
  drawAt(7, canvas);
  EXPECT_EQ(trails_.size(), 4u);
  EXPECT_EQ(trails_.at(1, 1).x, 50);
  g_.PlotX[1] = 65;

  trails_.setLength(2);  // the newest stay
  ASSERT_EQ(trails_.size(), 2u);
  EXPECT_EQ(trails_.at(0, 1).x, 65);
  EXPECT_EQ(trails_.at(1, 1).x, 50);
  trails_.setLength(10);
  EXPECT_EQ(trails_.size(), 2u);
  place(1, 70, 20);
  drawAt(8, canvas);
  EXPECT_EQ(trails_.size(), 3u);
  EXPECT_EQ(trails_.at(2, 1).x, 50);

  // Another view: the pixels held belong to the old one and are forgotten.
  g_.Scale = 4;
  drawAt(9, canvas);
  EXPECT_EQ(trails_.size(), 1u);
  EXPECT_EQ(trails_.at(0, 1).x, 140);

  trails_.clear();
  EXPECT_EQ(trails_.size(), 0u);
}

// Three drawings of taon 1 moving right: the trail runs through its old
// pixels beneath the square, fading with age; a drawing without the taon
// breaks the trail; the colour is the taon's own in the display mode.
TEST_F(Trails, FadeBehindTheSquaresAndBreakWhereATaonWasNotShown) {
  for (int step = 1; step <= 3; ++step) {
    RasterCanvas canvas(200, 100);
    place(1, 10 * step, 20);
    drawAt(step, canvas, DisplayMode::Taoscope);
    if (step < 3) continue;
    const Rgb older = FadedColour(colour::Red, 2.0 / 4), newer = FadedColour(colour::Red, 3.0 / 4);
    EXPECT_EQ(canvas.at(10, 20), older);
    EXPECT_EQ(canvas.at(15, 20), older);
    EXPECT_EQ(canvas.at(21, 20), newer) << "the newer segment starts under the older square's place";
    EXPECT_EQ(canvas.at(29, 20), newer);
    EXPECT_EQ(canvas.at(30, 20), colour::Red) << "the square lies on top";
    EXPECT_EQ(canvas.at(15, 21), colour::Black);
  }
  // A drawing without taon 1, then one with it: no line across the gap.
  g_.TaonPresent[1] = 0;
  RasterCanvas gap(200, 100);
  drawAt(4, gap);
  place(1, 50, 20);
  RasterCanvas after(200, 100);
  drawAt(5, after);
  for (int x = 31; x < 50; ++x) EXPECT_EQ(after.at(x, 20), colour::Black) << x;
  EXPECT_NE(after.at(25, 20), colour::Black) << "the older part of the trail stays";
  EXPECT_EQ(after.at(50, 20), colour::Lime) << "Gravoscope colours by group";
}

TEST(TrailColours, FadeTowardsBlack) {
  EXPECT_EQ(FadedColour(colour::Yellow, 1), colour::Yellow);
  EXPECT_EQ(FadedColour(colour::Yellow, 0), colour::Black);
  EXPECT_EQ(FadedColour(colour::Yellow, 0.5), 0x808000u);
  EXPECT_EQ(FadedColour(0x204060, 0.25), 0x081018u);
}

}  // namespace
}  // namespace orb
