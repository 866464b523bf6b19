/*
 * Draws on a small black image through QImageCanvas and checks single pixels for the exact colour,
 * edges included. The later tests then check that ClearView turns the image all black again. The
 * fixture holds one image and one ImageDirt that successive canvases share, so what one canvas
 * drew is known to the next one that clears. Each canvas lives in its own block and is gone before
 * the image is read.
 */
#include <gtest/gtest.h>

#include <set>

#include <QFontMetrics>
#include <QImage>

#include "render/ImageCanvas.h"
#include "view/TaonRendering.h"

namespace orb {
namespace {

class ImageCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new QImage has undefined pixels, so the fill must come first; markBlack then makes the
    // record agree with the image.
    image_.fill(0xFF000000u);
    dirt_.markBlack();
  }
  bool allBlack() const {
    for (int y = 0; y < image_.height(); ++y)
      for (int x = 0; x < image_.width(); ++x)
        if (image_.pixel(x, y) != 0xFF000000u) return false;
    return true;
  }
  QImage image_{120, 80, QImage::Format_RGB32};
  ImageDirt dirt_;
  QFont font_ = LabelFont();
};

TEST_F(ImageCanvasTest, PixelsLinesAndRectanglesAsTheViewDrawsThem) {
  {
    QImageCanvas c(image_, dirt_, font_);
    c.setPixel(3, 4, colour::Yellow);
    c.setPixel(-1, 4, colour::Red);   // outside: nothing
    c.setPixel(500, 4, colour::Red);
    c.setPenColour(colour::White);
    c.moveTo(10, 20);
    c.lineTo(30, 20);
    c.setPenColour(colour::Lime);
    c.setBrushColour(colour::Red);
    c.rectangle(50, 50, 54, 53);
  }
  EXPECT_EQ(image_.pixel(3, 4), 0xFFFFFF00u);
  EXPECT_EQ(image_.pixel(10, 20), 0xFFFFFFFFu);
  EXPECT_EQ(image_.pixel(29, 20), 0xFFFFFFFFu);
  EXPECT_EQ(image_.pixel(30, 20), 0xFF000000u) << "a line leaves out its end pixel";
  EXPECT_EQ(image_.pixel(50, 50), 0xFF00FF00u) << "outline";
  EXPECT_EQ(image_.pixel(53, 52), 0xFF00FF00u);
  EXPECT_EQ(image_.pixel(51, 51), 0xFFFF0000u) << "fill";
  EXPECT_EQ(image_.pixel(54, 51), 0xFF000000u) << "the second corner is exclusive";
}

TEST_F(ImageCanvasTest, TextOnAnOpaqueCellInPureColours) {
  {
    QImageCanvas c(image_, dirt_, font_);
    c.setBrushColour(colour::Navy);
    c.setFontColour(colour::Lime);
    c.textOut(10, 10, "48");
  }
  const QFontMetrics m(font_);
  const int w = m.horizontalAdvance(QStringLiteral("48")), h = m.height();
  std::set<QRgb> inCell;
  for (int y = 10; y < 10 + h; ++y)
    for (int x = 10; x < 10 + w; ++x) inCell.insert(image_.pixel(x, y));
  // Equality with a set of exactly two colours rules out blended edge pixels and also proves that
  // both background and glyphs were drawn.
  EXPECT_EQ(inCell, (std::set<QRgb>{0xFF000080u, 0xFF00FF00u}));
  EXPECT_EQ(image_.pixel(9, 10), 0xFF000000u);
  EXPECT_EQ(image_.pixel(10, 10 + h), 0xFF000000u);
}

TEST_F(ImageCanvasTest, ClearingBlackensEverythingDrawnSinceTheLastClear) {
  const DrawingArea area{0, 0, 130, 80};  // wider than the image, as the window's area is
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    {
      QImageCanvas c(image_, dirt_, font_);
      // Scatters single pixels: in round 0, i = 4 gives (148 % 120, 52) = (28, 52). The round
      // shifts them, so a later round cannot pass on the earlier round's places.
      for (int i = 0; i < 40; ++i) c.setPixel((i * 37 + round * 11) % 120, (i * 13 + round) % 80, colour::Red);
      c.setPenColour(colour::White);
      // Both ends lie outside the image, so only the part that crosses it is drawn and must be
      // cleared.
      c.moveTo(-50, 70);
      c.lineTo(200, -10 + round);
      c.setBrushColour(colour::Black);
      c.setFontColour(colour::Lime);
      c.textOut(100, 70, "59");
    }
    EXPECT_FALSE(allBlack());
    {
      QImageCanvas c(image_, dirt_, font_);
      ClearView(c, area);
    }
    EXPECT_TRUE(allBlack());
  }
}

TEST_F(ImageCanvasTest, ClearingAfterMoreThanItKeepsTrackOfFillsItAll) {
  {
    QImageCanvas c(image_, dirt_, font_);
    // Pixels far from the one before, so that none joins its box.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) {
        // The two sweeps run from opposite corners, rows 0 to 39 and 79 down to 40, so all 9,600
        // pixels are lit.
        c.setPixel(x, y, colour::Yellow);
        c.setPixel(119 - x, 79 - y, colour::Yellow);
      }
  }
  EXPECT_FALSE(dirt_.known());
  {
    QImageCanvas c(image_, dirt_, font_);
    ClearView(c, {0, 0, 120, 80});
  }
  EXPECT_TRUE(allBlack());
  EXPECT_TRUE(dirt_.known());
}

}  // namespace
}  // namespace orb
