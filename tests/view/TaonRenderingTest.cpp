#include <gtest/gtest.h>

#include <limits>

#include "model/Global.h"
#include "testkit/RasterCanvas.h"
#include "view/TaonRendering.h"

namespace orb {
namespace {

using test::RasterCanvas;

// A state where one unit is one pixel (Scale 2) and the origin is pixel
// (0, 0), so taon k placed at (x, 0, z) is drawn at pixel (x, z).
class TaonDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplyStartDefaults(g_);
    ApplyFinalDefaults(g_);
    g_.SpiralMode = 0;
    g_.Scale = 2;
  }
  void place(int k, int x, int y) {
    g_.TaonPresent[k] = 1;
    g_.PlotX[k] = x;
    g_.PlotZ[k] = y;
    g_.PlotY[k] = 7;  // depth plays no part
  }
  RasterCanvas draw(DisplayMode mode) {
    RasterCanvas canvas(kWidth, kHeight);
    DrawTaons(g_, canvas, area_, mode);
    return canvas;
  }

  static constexpr int kWidth = 240, kHeight = 120;
  // The bottom rows of the canvas lie outside the drawing area.
  const DrawingArea area_{0, 0, kWidth, 100};
  Global g_;
};

TEST_F(TaonDrawing, NoTaonLeavesTheAreaPlainBlackAndNothingBeyondIt) {
  const RasterCanvas c = draw(DisplayMode::Gravoscope);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(c.at(x, y), y < 100 ? colour::Black : RasterCanvas::kUntouched) << x << "," << y;
}

TEST_F(TaonDrawing, ColoursByParityInTaoscopeAndByGroupInGravoscope) {
  struct Case { int k; Rgb taoscope, gravoscope; };
  const Case cases[] = {{1, colour::Red, colour::Lime},     {2, colour::Lime, colour::Lime},
                        {30, colour::Lime, colour::Lime},   {31, colour::Red, colour::Yellow},
                        {50, colour::Lime, colour::Yellow}, {51, colour::Red, colour::Red},
                        {60, colour::Lime, colour::Red}};
  for (const Case& c : cases) place(c.k, 3 * c.k, 10);
  const RasterCanvas tao = draw(DisplayMode::Taoscope);
  const RasterCanvas grav = draw(DisplayMode::Gravoscope);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        EXPECT_EQ(tao.at(3 * c.k + dx, 10 + dy), c.taoscope);
        EXPECT_EQ(grav.at(3 * c.k + dx, 10 + dy), c.gravoscope);
      }
    // The square is exactly 2 x 2 with its top-left at the projected pixel.
    EXPECT_EQ(grav.at(3 * c.k + 2, 10), colour::Black);
    EXPECT_EQ(grav.at(3 * c.k, 12), colour::Black);
    EXPECT_EQ(grav.at(3 * c.k - 1, 10), colour::Black);
    EXPECT_EQ(grav.at(3 * c.k, 9), colour::Black);
  }
}

TEST_F(TaonDrawing, HigherNumberPaintedLastAtTheSamePixel) {
  place(4, 20, 20);
  place(31, 20, 20);
  EXPECT_EQ(draw(DisplayMode::Gravoscope).at(20, 20), colour::Yellow);
}

TEST_F(TaonDrawing, AbsentAndUndrawableTaonsAreLeftOut) {
  place(1, 20, 20);
  place(2, 30, 20);
  g_.TaonPresent[2] = 0;
  place(3, 40, 20);
  g_.PlotX[3] = std::numeric_limits<Extended>::quiet_NaN();
  g_.ShowNumbers = 1;
  const RasterCanvas c = draw(DisplayMode::Taoscope);
  EXPECT_EQ(c.at(20, 20), colour::Red);
  EXPECT_EQ(c.at(30, 20), colour::Black);
  ASSERT_EQ(c.texts.size(), 1u);
  EXPECT_EQ(c.texts[0].text, "1");
}

TEST_F(TaonDrawing, LabelsOnBlackCellsHideEarlierAndLaterSquares) {
  g_.ShowNumbers = 1;
  place(12, 50, 50);
  place(3, 54, 53);   // inside the cell of label "12", drawn before taon 12
  place(40, 60, 55);  // inside it as well, drawn after taon 12
  const RasterCanvas c = draw(DisplayMode::Gravoscope);
  ASSERT_EQ(c.texts.size(), 3u);
  struct Expected { int x, y; const char* text; Rgb colour; };
  const Expected want[] = {{56, 55, "3", colour::Lime}, {52, 52, "12", colour::Lime}, {62, 57, "40", colour::Yellow}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(want[i].text);
    EXPECT_EQ(c.texts[i].x, want[i].x);
    EXPECT_EQ(c.texts[i].y, want[i].y);
    EXPECT_EQ(c.texts[i].text, want[i].text);
    EXPECT_EQ(c.texts[i].colour, want[i].colour);
    EXPECT_EQ(c.texts[i].background, colour::Black);
  }
  // Label "12" covers x 52..63, y 52..64: both other squares lie in it, and
  // taon 40's own label cell starts beyond its square.
  EXPECT_EQ(c.at(54, 53), colour::Black);
  EXPECT_EQ(c.at(60, 55), colour::Black);
  EXPECT_EQ(c.at(50, 50), colour::Lime);  // taon 12's own square is outside its cell
}

TEST_F(TaonDrawing, LabelsFollowTheDisplayMode) {
  g_.ShowNumbers = 1;
  place(7, 10, 10);
  EXPECT_EQ(draw(DisplayMode::Taoscope).texts.at(0).colour, colour::Red);
  EXPECT_EQ(draw(DisplayMode::Gravoscope).texts.at(0).colour, colour::Lime);
  g_.ShowNumbers = 0;
  EXPECT_TRUE(draw(DisplayMode::Taoscope).texts.empty());
}

TEST_F(TaonDrawing, DrawsWhatTheViewAnglesShow) {
  // A quarter turn about the vertical screen axis (phi) moves x into depth.
  g_.ViewPhi = 1.5707963267948966192L;
  place(2, 30, 10);
  g_.PlotY[2] = 0;
  const RasterCanvas c = draw(DisplayMode::Taoscope);
  EXPECT_EQ(c.at(0, 10), colour::Lime);
  EXPECT_EQ(c.at(30, 10), colour::Black);
  EXPECT_EQ(g_.PlotX[2], 30) << "the view never changes the stored positions";
}

}  // namespace
}  // namespace orb
