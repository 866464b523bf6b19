/*
 * Checks SceneRenderer pixel by pixel. Most tests reduce a picture to a map of its lit pixels and
 * compare it with one worked out from the coordinates, so a stray pixel fails as surely as a
 * missing one. The view settings are checked against DrawTaons called directly, and fitting
 * against the bounds of what is lit. The last test takes the picture out as raw RGB bytes and as a
 * PNG and compares both with the original.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>

#include "figures/SampleScenes.h"
#include "render/SceneRenderer.h"
#include "view/TaonRendering.h"

namespace orb {
namespace {

class SceneRendererTest : public ::testing::Test {
 protected:

  // Four taons of the three groups at known places, depth apart.
  static Global FourTaons() {
    Global g;
    ApplyStartDefaults(g);
    ApplyFinalDefaults(g);
    g.SpiralMode = 0;
    // The index decides the group and so the colour: 1 and 2 are drawn lime, 40 yellow and 55 red.
    // The coordinates are multiples of a quarter, which at 60 pixels per unit land on whole
    // pixels.
    const struct {
      int k;
      Extended x, y, z;
    } places[] = {{1, 0, 5, 0}, {2, 1, 0, 0.5L}, {40, -1.5L, -2, -1}, {55, 2, 0, 1.25L}};
    for (const auto& p : places) {
      g.TaonPresent[p.k] = 1;
      g.X[p.k] = p.x;
      g.Y[p.k] = p.y;
      g.Z[p.k] = p.z;
      // Called once the taon's three coordinates are in place; a test that moves a taon afterwards
      // has to update more than X itself.
      AlignCompanions(g, p.k);
    }
    return g;
  }

  // The lit pixels of a picture with their colours.
  static std::map<std::pair<int, int>, Rgb> Lit(const QImage& picture) {
    std::map<std::pair<int, int>, Rgb> lit;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (const Rgb c = picture.pixel(x, y) & 0xFFFFFFu; c != colour::Black) lit[{x, y}] = c;
    return lit;
  }
};

// The start view at any size: 60 pixels per unit across (x) and down (z),
// the origin at the middle (halves to even), depth (y) ignored, each taon a
// 2 x 2 square in its group's colour with its top-left at its pixel.
TEST_F(SceneRendererTest, TheStartViewPutsTheOriginAtTheMiddleAtSixtyPixelsAUnit) {
  const Global g = FourTaons();
  struct Size { int w, h, centreX, centreY; };
  // The odd sizes show the rounding: 641 / 2 = 320.5 goes down to 320, while 643 / 2 = 321.5 goes
  // up to 322. Plain truncation would give 321 for the second.
  for (const Size s : {Size{640, 360, 320, 180}, Size{641, 361, 320, 180}, Size{643, 363, 322, 182},
                       Size{96, 80, 48, 40}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    SceneRenderer renderer(s.w, s.h);
    const QImage& picture = renderer.render(g, ViewSettings{});
    ASSERT_EQ(picture.size(), QSize(s.w, s.h));
    std::map<std::pair<int, int>, Rgb> expected;
    // The offsets are 60 times x and z: taon 40 at x = -1.5, z = -1 gives -90 and -60. Taon 1 has
    // y = 5 and still sits at the centre, since depth does not count.
    const struct { int k; int dx, dz; Rgb c; } taons[] = {{1, 0, 0, colour::Lime},
                                                          {2, 60, 30, colour::Lime},
                                                          {40, -90, -60, colour::Yellow},
                                                          {55, 120, 75, colour::Red}};
    for (const auto& t : taons) {
      const int x = s.centreX + t.dx, y = s.centreY + t.dz;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          if (x + dx >= 0 && x + dx < s.w && y + dy >= 0 && y + dy < s.h) expected[{x + dx, y + dy}] = t.c;
    }
    EXPECT_EQ(Lit(picture), expected);
  }
}

// Each view setting acts as the window's variable of the same meaning: the
// picture in a view equals DrawTaons on the state with those variables.
TEST_F(SceneRendererTest, EveryViewSettingDrawsWhatTheStateWithThatViewDraws) {
  const Global scene = MakeSixtyTaonScene();
  struct Case {
    const char* name;
    ViewSettings view;
  };
  // Starts from the default view and changes only what the case names, so a failure points to that
  // setting.
  auto with = [](auto change) {
    ViewSettings v;
    change(v);
    return v;
  };
  const Case cases[] = {
      {"angles", with([](ViewSettings& v) { v.theta = 0.3L, v.psi = -0.2L, v.phi = 0.7L; })},
      {"zoom", with([](ViewSettings& v) { v.scale = 45.5L; })},
      {"mirrored", with([](ViewSettings& v) { v.scale = -120; })},
      {"pan", with([](ViewSettings& v) { v.panX = 17.5L, v.panY = -40; })},
      {"numbers", with([](ViewSettings& v) { v.showNumbers = true; })},
      {"taoscope", with([](ViewSettings& v) { v.mode = DisplayMode::Taoscope; })},
      {"points", with([](ViewSettings& v) { v.pointSize = 5, v.showNumbers = true; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRenderer renderer(500, 300);
    const QImage picture = renderer.render(scene, c.view).copy();

    // The view goes into a copy of the state here, whereas the renderer got the unchanged scene
    // and the view apart from it.
    Global g = scene;
    g.ViewTheta = c.view.theta;
    g.ViewPsi = c.view.psi;
    g.ViewPhi = c.view.phi;
    g.Scale = c.view.scale;
    g.PanX = c.view.panX;
    g.PanY = c.view.panY;
    g.ShowNumbers = c.view.showNumbers;
    // The centre is part of the state, so it is set by hand to half of 500 x 300, where the
    // renderer derives it from its size.
    g.CenterX = 250;
    g.CenterY = 150;
    QImage expected(500, 300, QImage::Format_RGB32);
    // The image is not filled and the record is not marked black, so the comparison relies on
    // DrawTaons setting every pixel, background included.
    ImageDirt dirt;
    const QFont font = LabelFont();
    {
      QImageCanvas canvas(expected, dirt, font);
      DrawTaons(g, canvas, {0, 0, 500, 300}, c.view.mode, c.view.pointSize);
    }
    EXPECT_EQ(picture, expected);
    // Guards against two pictures that agree only because both are nearly empty.
    EXPECT_GT(Lit(picture).size(), 100u);
  }
}

TEST_F(SceneRendererTest, APointSizeDrawsSquaresAroundTheTaonsPixel) {
  Global g = FourTaons();
  // Leaves only taon 1, whose pixel is the centre (20, 15) of the 40 x 30 picture.
  for (int k : {2, 40, 55}) g.TaonPresent[k] = 0;
  struct Case { int size, first, last; };  // the square's columns and rows, from the centre pixel
  // An even size cannot be centred and reaches one pixel further right and down: size 4 covers -1
  // to 2, so columns 19 to 22 and rows 14 to 17.
  for (const Case c : {Case{1, 0, 0}, Case{2, 0, 1}, Case{3, -1, 1}, Case{4, -1, 2}, Case{6, -2, 3}}) {
    SCOPED_TRACE(c.size);
    ViewSettings view;
    view.pointSize = c.size;
    SceneRenderer renderer(40, 30);
    std::map<std::pair<int, int>, Rgb> expected;
    for (int y = 15 + c.first; y <= 15 + c.last; ++y)
      for (int x = 20 + c.first; x <= 20 + c.last; ++x) expected[{x, y}] = colour::Lime;
    EXPECT_EQ(Lit(renderer.render(g, view)), expected);
  }
}

TEST_F(SceneRendererTest, FittingShowsEveryTaonWithItsMarginAndKeepsTheAngles) {
  Global g = FourTaons();
  // FourTaons aligned this taon at x = 2, so PlotX has to be moved along with X. At the start
  // scale, x = 40 would lie 2400 pixels from the centre of a picture 320 wide.
  g.X[55] = g.PlotX[55] = 40;  // far outside the start view
  ViewSettings view;
  view.phi = 0.4L;
  SceneRenderer renderer(320, 200);
  const ViewSettings fitted = renderer.fitted(g, view);
  EXPECT_EQ(fitted.phi, view.phi);
  EXPECT_NE(fitted.scale, view.scale);
  const auto lit = Lit(renderer.render(g, fitted));
  std::set<Rgb> colours;
  // The bounds start inside out, so the first lit pixel sets all four.
  int left = 320, right = 0, top = 200, bottom = 0;
  for (const auto& [xy, c] : lit) {
    colours.insert(c);
    left = std::min(left, xy.first), right = std::max(right, xy.first);
    top = std::min(top, xy.second), bottom = std::max(bottom, xy.second);
  }
  // Four squares of 2 x 2 make 16 pixels only if none is cut off at an edge or overlaps another.
  EXPECT_EQ(lit.size(), 16u);  // four whole squares
  EXPECT_EQ(colours, (std::set<Rgb>{colour::Lime, colour::Yellow, colour::Red}));
  // A margin of 10 pixels on each side leaves columns 10 to 309 (320 - 10 - 1) and rows 10 to 189.
  EXPECT_GE(left, 10);
  EXPECT_LE(right, 309);
  EXPECT_GE(top, 10);
  EXPECT_LE(bottom, 189);
}

TEST_F(SceneRendererTest, PixelsAsRowsOfRgbBytesAndAsAPngThatReadsBack) {
  const Global g = FourTaons();
  // With 97 columns a row is 291 bytes, no multiple of four, so any padding between rows would
  // show up as a wrong size or shifted colours.
  SceneRenderer renderer(97, 41);
  const QImage& picture = renderer.render(g, ViewSettings{});
  const std::vector<std::uint8_t> rgb = RgbBytes(picture);
  ASSERT_EQ(rgb.size(), 97u * 41u * 3u);
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 97; ++x) {
      const QRgb p = picture.pixel(x, y);
      // Rows follow each other without a gap, three bytes a pixel: the pixel at x = 2, y = 1
      // starts at (97 + 2) * 3 = 297.
      const std::size_t i = (static_cast<std::size_t>(y) * 97 + x) * 3;
      ASSERT_EQ((std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]}),
                (std::array<int, 3>{qRed(p), qGreen(p), qBlue(p)}))
          << x << "," << y;
    }
  const std::string png = PngBytes(picture);
  QImage read;
  ASSERT_TRUE(read.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
  EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture);
}

}  // namespace
}  // namespace orb
