/*
 * Checks the path from a position to a pixel: angles give a rotation matrix, the matrix turns the
 * points, and the turned x and z are scaled, shifted by centre and pan, and rounded. The state
 * passes through all steps in one Global, so the spin matrix has to be built before
 * RotateAndProjectPoints, while ProjectTaons builds the view matrix itself. Expected matrices come
 * from a separate product of elementary rotations. Tests that change the floating-point rounding
 * mode set it back right after the call, before any assertion can leave the test.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

#include "model/Global.h"
#include "view/Projection.h"

namespace orb {
namespace {

using M3 = long double[3][3];

// Rounded to long double, so cosl(kPi / 2) is tiny but not zero; checks after a quarter turn
// therefore allow a tolerance or round to a pixel.
constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// The result must not share storage with a or b, whose elements are still read while it is being
// written.
void Multiply(const M3& a, const M3& b, M3& out) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
}

// The right-handed elementary rotations, for column vectors.
void ElementaryProduct(long double theta, long double psi, long double phi, M3& out) {
  // The product is Rx(theta) * Ry(psi) * Rz(phi). With column vectors the rightmost factor acts
  // first, so a point turns about z, then y, then x. Swapping factors changes the result as soon
  // as two angles are non-zero.
  const M3 rx = {{1, 0, 0}, {0, cosl(theta), -sinl(theta)}, {0, sinl(theta), cosl(theta)}};
  const M3 ry = {{cosl(psi), 0, sinl(psi)}, {0, 1, 0}, {-sinl(psi), 0, cosl(psi)}};
  const M3 rz = {{cosl(phi), -sinl(phi), 0}, {sinl(phi), cosl(phi), 0}, {0, 0, 1}};
  M3 ryz;
  Multiply(ry, rz, ryz);
  Multiply(rx, ryz, out);
}

// A tolerance of 0 asks for equal elements. The message counts rows and columns from 1, so
// RotMatrix[0][2] is reported as R(1,3).
void ExpectMatrix(const Global& g, const M3& expected, long double tolerance) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(g.RotMatrix[r][c], expected[r][c], tolerance) << "R(" << r + 1 << "," << c + 1 << ")";
}

// A state whose projection is easy to read: Scale 2 draws one unit as one pixel.
Global PlainView(long double scale = 2) {
  Global g;
  // The defaults go in first, so that the scale and centre set below them hold.
  ApplyStartDefaults(g);
  g.Scale = scale;
  g.CenterX = 400;
  g.CenterY = 300;
  return g;
}

// With a single non-zero angle the other two factors are identities and add no rounding, which is
// why the tolerance can be 0.
TEST(RotationMatrix, SingleAnglesGiveTheElementaryRotations) {
  struct Case { long double theta, psi, phi; };
  for (const Case& c : {Case{0, 0, 0}, Case{0.3L, 0, 0}, Case{0, -1.1L, 0}, Case{0, 0, 2.5L}}) {
    SCOPED_TRACE(testing::Message() << c.theta << " " << c.psi << " " << c.phi);
    M3 expected;
    ElementaryProduct(c.theta, c.psi, c.phi, expected);
    // Spin and view matrices read their own angle set only.
    Global spin = PlainView();
    spin.SpinTheta = c.theta, spin.SpinPsi = c.psi, spin.SpinPhi = c.phi;
    // The other angle set gets non-zero values, so a builder that read the wrong set would give a
    // visibly different matrix.
    spin.ViewTheta = 0.9L, spin.ViewPsi = 0.8L, spin.ViewPhi = 0.7L;
    BuildSpinMatrix(spin);
    ExpectMatrix(spin, expected, 0);
    Global view = PlainView();
    view.ViewTheta = c.theta, view.ViewPsi = c.psi, view.ViewPhi = c.phi;
    view.SpinTheta = 0.9L, view.SpinPsi = 0.8L, view.SpinPhi = 0.7L;
    BuildViewMatrix(view);
    ExpectMatrix(view, expected, 0);
  }
}

TEST(RotationMatrix, AllThreeAnglesComposeAboutZThenYThenX) {
  Global g = PlainView();
  g.ViewTheta = 0.4L, g.ViewPsi = -0.9L, g.ViewPhi = 2.2L;
  BuildViewMatrix(g);
  M3 expected;
  ElementaryProduct(0.4L, -0.9L, 2.2L, expected);
  ExpectMatrix(g, expected, 1e-17L);
  // Angles are never wrapped: a full turn more gives the same matrix to rounding.
  g.ViewPhi = 2.2L + 2 * kPi;
  // A changed angle has no effect until the matrix is built again. The sum with 2 * kPi is itself
  // rounded, hence the wider tolerance.
  BuildViewMatrix(g);
  ExpectMatrix(g, expected, 1e-16L);
}

// A pixel is centre + pan + coordinate * Scale / 2, with z growing downwards. For x = -1, z = 1
// and pan (7, -3) that is 400 - 60 + 7 = 347 and 300 + 60 - 3 = 357.
TEST(ProjectToScreen, UnturnedPointsAtSixtyPixelsPerUnit) {
  struct Case { long double x, z, panX, panY; int px, py; };
  Global g = PlainView(120);
  for (const Case& c : {Case{0, 0, 0, 0, 400, 300}, Case{1, 0, 0, 0, 460, 300},
                        Case{0.5L, -2, 0, 0, 430, 180}, Case{-1, 1, 7, -3, 347, 357},
                        Case{0.1L, 0.01L, 0, 0, 406, 301}}) {
    g.PanX = c.panX, g.PanY = c.panY;
    const std::optional<Pixel> p = ProjectToScreen(g, c.x, c.z);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->x, c.px) << c.x << "," << c.z;
    EXPECT_EQ(p->y, c.py) << c.x << "," << c.z;
  }
}

TEST(ProjectToScreen, HalvesRoundToEvenInAnyRoundingMode) {
  struct Case { long double v; int expected; };
  const Case cases[] = {{100.5L, 100}, {101.5L, 102}, {100.4999L, 100}, {100.5001L, 101},
                        {0.5L, 0},     {-0.5L, 0},    {-1.5L, -2},      {-2.5L, -2},
                        {-2.6L, -3},   {-3.4L, -3},   {0, 0}};
  for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    Global g = PlainView();
    g.CenterX = g.CenterY = 0;
    for (const Case& c : cases) {
      g.PanX = c.v;  // x' = 0 so px is exactly PanX
      // The mirrored value checks the opposite sign in the same call: 101.5 gives 102 in x and
      // -102 in y.
      g.PanY = -c.v;
      // The mode covers just the call under test; the checks and their messages run in
      // round-to-nearest again.
      std::fesetround(mode);
      const std::optional<Pixel> p = ProjectToScreen(g, 0, 0);
      std::fesetround(FE_TONEAREST);
      ASSERT_TRUE(p.has_value());
      EXPECT_EQ(p->x, c.expected) << c.v << " mode " << mode;
      EXPECT_EQ(p->y, c.expected == 0 ? 0 : -c.expected) << c.v << " mode " << mode;
    }
  }
}

// Values next to every kind of rounding boundary: whole numbers, halves and
// the neighbours of both one unit in the last place away, at every magnitude
// up to the clamp, both signs.
std::vector<long double> BoundaryValues() {
  std::vector<long double> values;
  // Powers of three are odd, so with their neighbours the list has halves above both odd and even
  // numbers: 3.5 must go up to 4, 2.5 down to 2.
  for (long double whole = 1; whole <= static_cast<long double>(PixelLimit); whole *= 3) {
    for (const long double base : {whole, whole + 1, whole - 1}) {
      for (const long double v : {base, base + 0.5L, base + 0.25L, base + 0.75L}) {
        for (const long double near : {v, nextafterl(v, 0), nextafterl(v, kInf)}) {
          // Beyond the limit the clamp would decide the pixel, not the rounding.
          if (near > static_cast<long double>(PixelLimit)) continue;
          values.push_back(near);
          values.push_back(-near);
        }
      }
    }
  }
  for (const long double v : {0.5L, nextafterl(0.5L, 0), nextafterl(0.5L, 1), 0.25L, 1e-4000L, 0.0L, -0.0L})
    values.insert(values.end(), {v, -v});
  return values;
}

TEST(ProjectToScreen, RoundsAsTheNearestModeDoesWhateverTheCurrentMode) {
  const std::vector<long double> values = BoundaryValues();
  ASSERT_GT(values.size(), 1000u);
  for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    Global g = PlainView();
    g.CenterX = g.CenterY = 0;
    for (const long double v : values) {
      // rintl follows the current mode, so the expected value has to be taken before the mode is
      // changed.
      const long double expected = rintl(v);  // in round-to-nearest: halves to even
      g.PanX = v;
      g.PanY = -v;
      std::fesetround(mode);
      const std::optional<Pixel> p = ProjectToScreen(g, 0, 0);
      std::fesetround(FE_TONEAREST);
      ASSERT_TRUE(p.has_value());
      ASSERT_EQ(p->x, static_cast<int>(expected)) << std::hexfloat << v << " mode " << mode;
      ASSERT_EQ(p->y, static_cast<int>(-expected)) << std::hexfloat << v << " mode " << mode;
    }
  }
}

// A negative scale mirrors about the centre but leaves the pan alone: x = 1 lands at 400 - 60 + 10
// = 350. With scale 0 each finite point falls on centre plus pan, (410, 280).
TEST(ProjectToScreen, ScaleMirrorsOrCollapses) {
  Global g = PlainView(-120);
  g.PanX = 10, g.PanY = -20;
  std::optional<Pixel> p = ProjectToScreen(g, 1, 0.5L);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->x, 400 - 60 + 10);
  EXPECT_EQ(p->y, 300 - 30 - 20);

  g.Scale = 0;
  for (const long double v : {-1e6L, 0.0L, 3.7L}) {
    p = ProjectToScreen(g, v, -v);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->x, 410);
    EXPECT_EQ(p->y, 280);
  }
}

TEST(ProjectToScreen, NonFinitePositionsHaveNoPixel) {
  struct Case { long double x, z, scale; };
  // Finite input can fail too: 1e4000 * 1e4000 overflows to infinity. Likewise position 0 with an
  // infinite scale gives 0 * infinity, a NaN.
  for (const Case& c : {Case{kNaN, 0, 2}, Case{0, kNaN, 2}, Case{kInf, 0, 2}, Case{0, -kInf, 2},
                        Case{0, 0, kInf}, Case{1e4000L, 0, 1e4000L}}) {
    const Global g = PlainView(c.scale);
    EXPECT_FALSE(ProjectToScreen(g, c.x, c.z).has_value()) << c.x << "," << c.z << " scale " << c.scale;
  }
}

// Clamping acts on each axis separately and keeps the sign. A coordinate of 1e9 is still inside
// the limit and must come out exact, with the centre added: 1000000400.
TEST(ProjectToScreen, FarFinitePositionsAreClamped) {
  struct Case { long double x, z; int px, py; };
  const Global g = PlainView();
  for (const Case& c : {Case{1e30L, -1e30L, PixelLimit, -PixelLimit},
                        Case{-1e4000L, 1e4000L, -PixelLimit, PixelLimit},
                        Case{5e9L, 3e9L, PixelLimit, PixelLimit},
                        Case{1e9L, -1e9L, 400 + 1000000000, 300 - 1000000000}}) {
    const std::optional<Pixel> p = ProjectToScreen(g, c.x, c.z);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->x, c.px) << c.x;
    EXPECT_EQ(p->y, c.py) << c.z;
  }
}

// 801 / 2 = 400.5 goes to 400 and 803 / 2 = 401.5 to 402; negative halves follow the same rule, so
// -3 gives -2. The last case takes both ends of int, where adding 1 before halving would overflow.
TEST(ComputeCenter, HalvesOfTheWindowRoundToEven) {
  struct Case { int width, panTop, cx, cy; };
  for (const Case& c : {Case{800, 600, 400, 300}, Case{801, 603, 400, 302},
                        Case{803, 601, 402, 300}, Case{1, 0, 0, 0}, Case{-3, -1, -2, 0},
                        Case{2147483647, -2147483647 - 1, 1073741824, -1073741824}}) {
    Global g;
    ComputeCenter(g, c.width, c.panTop);
    EXPECT_EQ(g.CenterX, c.cx) << c.width;
    EXPECT_EQ(g.CenterY, c.cy) << c.panTop;
  }
}

// Plot points 1..3 at known places, each with a marker pixel.
class Points : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ = PlainView(120);
    // Slots count from 1, so row 0 is just a filler.
    const long double p[4][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0.25L, -3, 0.5L}};
    for (int k = 1; k <= 3; ++k) {
      g_.PlotX[k] = p[k][0], g_.PlotY[k] = p[k][1], g_.PlotZ[k] = p[k][2];
      // No projection here yields these values, so a pixel that was left alone can be told from a
      // computed one.
      g_.ScreenX[k] = -77, g_.ScreenY[k] = -88;
    }
  }
  Global g_;
};

TEST_F(Points, CountZeroOrNegativeChangesNothing) {
  // A real turn is set up, so that point 2 at (1, 0, 0) would move if it were processed after all.
  g_.SpinPhi = 1;
  BuildSpinMatrix(g_);
  for (const int n : {0, -5}) {
    const Global before = g_;
    RotateAndProjectPoints(g_, n);
    EXPECT_EQ(g_.PlotX, before.PlotX);
    EXPECT_EQ(g_.PlotY, before.PlotY);
    EXPECT_EQ(g_.ScreenX, before.ScreenX);
    EXPECT_EQ(g_.ScreenValid, before.ScreenValid);
  }
}

// Without spin the matrix is the identity and the plot values must stay exactly equal. Point 3 at
// x = 0.25, z = 0.5 lands at 400 + 15 and 300 + 30.
TEST_F(Points, ZeroSpinOnlyProjectsAndIgnoresPresence) {
  BuildSpinMatrix(g_);
  const Global before = g_;
  RotateAndProjectPoints(g_, 3);
  EXPECT_EQ(g_.PlotX, before.PlotX);
  EXPECT_EQ(g_.PlotY, before.PlotY);
  EXPECT_EQ(g_.PlotZ, before.PlotZ);
  // Every slot is absent, yet all three points are projected; y plays no part.
  EXPECT_EQ(g_.ScreenX[2], 460);
  EXPECT_EQ(g_.ScreenY[2], 300);
  EXPECT_EQ(g_.ScreenX[3], 415);
  EXPECT_EQ(g_.ScreenY[3], 330);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(g_.ScreenValid[k], 1) << k;
  EXPECT_EQ(g_.ScreenX[4], 0) << "points past N are left alone";
}

TEST_F(Points, QuarterTurnsAboutTheScreenVerticalCompound) {
  g_.SpinPhi = kPi / 2;
  BuildSpinMatrix(g_);
  struct Step { long double x, y; };
  for (const Step& s : {Step{0, 1}, Step{-1, 0}}) {
    // The turned points are written back to the plot arrays, so each call continues from the last:
    // (1, 0) goes to (0, 1) and then to (-1, 0), and the pixel column from 400 to 340.
    RotateAndProjectPoints(g_, 2);
    EXPECT_NEAR(g_.PlotX[2], s.x, 1e-6L);
    EXPECT_NEAR(g_.PlotY[2], s.y, 1e-6L);
    EXPECT_NEAR(g_.PlotZ[2], 0, 1e-6L);
    EXPECT_EQ(g_.PlotX[1], 0);
    EXPECT_EQ(g_.PlotY[1], 0);
    EXPECT_EQ(g_.PlotZ[1], 0);
    EXPECT_EQ(g_.ScreenX[1], g_.CenterX);
    EXPECT_EQ(g_.ScreenY[1], g_.CenterY);
    EXPECT_EQ(g_.ScreenX[2], g_.CenterX + static_cast<int>(60 * s.x));
  }
}

TEST_F(Points, NonFinitePointIsSkippedAndLaterPointsStillDrawn) {
  BuildSpinMatrix(g_);
  RotateAndProjectPoints(g_, 3);
  const Global drawn = g_;
  g_.PlotX[2] = kNaN;
  g_.PlotZ[1] = kInf;
  RotateAndProjectPoints(g_, 3);
  for (const int k : {1, 2}) {
    // The old pixel stays in place, so ScreenValid alone tells that it no longer belongs to the
    // point.
    EXPECT_EQ(g_.ScreenValid[k], 0) << k;
    EXPECT_EQ(g_.ScreenX[k], drawn.ScreenX[k]) << k;
    EXPECT_EQ(g_.ScreenY[k], drawn.ScreenY[k]) << k;
  }
  EXPECT_EQ(g_.ScreenValid[3], 1);
  EXPECT_EQ(g_.ScreenX[3], 415);
  EXPECT_EQ(g_.ScreenY[3], 330);

  // Once the point is finite again it is drawn again.
  g_.PlotX[2] = 1, g_.PlotY[2] = 0, g_.PlotZ[2] = 0;
  // All three coordinates were set anew because a turn mixes them: NaN times a zero matrix element
  // is still NaN and could have reached y and z.
  RotateAndProjectPoints(g_, 2);
  EXPECT_EQ(g_.ScreenValid[2], 1);
  EXPECT_EQ(g_.ScreenX[2], 460);
}

TEST_F(Points, FarPointIsClampedNotWrapped) {
  BuildSpinMatrix(g_);
  g_.PlotX[3] = 1e20L;   // 6e21 pixels: would wrap to an arbitrary pixel in 32 bits
  g_.PlotZ[3] = -4e7L;   // -2.4e9 pixels: just past the 32-bit range
  RotateAndProjectPoints(g_, 3);
  // A clamped point still counts as valid, unlike one that is not finite.
  EXPECT_EQ(g_.ScreenValid[3], 1);
  EXPECT_EQ(g_.ScreenX[3], PixelLimit);
  EXPECT_EQ(g_.ScreenY[3], -PixelLimit);
}

TEST(ProjectTaons, PresentTaonsTurnByTheViewAnglesOnly) {
  Global g = PlainView(120);
  g.TaonPresent[1] = g.TaonPresent[3] = 1;
  g.PlotX[1] = 1, g.PlotY[1] = 5, g.PlotZ[1] = 0;
  g.PlotX[3] = 0, g.PlotY[3] = 0, g.PlotZ[3] = 0.5L;
  g.ViewPhi = kPi / 2;  // turns x into y, so taon 1 moves to the centre
  g.SpinPhi = 1;        // the spin angles play no part here
  g.RotX[2] = 9, g.ScreenX[2] = 9, g.ScreenY[2] = 9;
  // No matrix is built beforehand: the call derives it from the view angles, which the matrix
  // check below confirms.
  ProjectTaons(g);

  M3 expected;
  ElementaryProduct(0, 0, kPi / 2, expected);
  ExpectMatrix(g, expected, 0);
  // The turned position goes to the Rot arrays and the plot values stay as they were, so repeated
  // calls do not compound as the spin does.
  EXPECT_EQ(g.PlotX[1], 1) << "taon positions are never turned";
  // A quarter turn about z takes (x, y) to (-y, x), so (1, 5) becomes (-5, 1) and the pixel column
  // is 400 - 5 * 60 = 100.
  EXPECT_NEAR(g.RotX[1], -5, 1e-15L);
  EXPECT_NEAR(g.RotY[1], 1, 1e-15L);
  EXPECT_EQ(g.ScreenX[1], 400 - 300);
  EXPECT_EQ(g.ScreenY[1], 300);
  EXPECT_EQ(g.ScreenX[3], 400);
  EXPECT_EQ(g.ScreenY[3], 330);
  EXPECT_EQ(g.ScreenValid[1], 1);
  EXPECT_EQ(g.ScreenValid[3], 1);
  // Absent taon 2 is not computed.
  EXPECT_EQ(g.RotX[2], 9);
  EXPECT_EQ(g.ScreenX[2], 9);
  EXPECT_EQ(g.ScreenValid[2], 0);
}

TEST(ProjectTaons, RemovedTaonKeepsItsLastPixel) {
  Global g = PlainView(120);
  g.TaonPresent[5] = g.TaonPresent[6] = 1;
  g.PlotX[5] = 1, g.PlotZ[5] = 1;
  g.PlotX[6] = -1;
  ProjectTaons(g);
  EXPECT_EQ(g.ScreenX[5], 460);
  EXPECT_EQ(g.ScreenY[5], 360);

  // Position and pan both change after the removal; had taon 5 been projected again, its column
  // would be 400 + 180 + 50 = 630 instead of 460.
  g.TaonPresent[5] = 0;
  g.PlotX[5] = 3;
  g.PanX = 50;
  ProjectTaons(g);
  EXPECT_EQ(g.ScreenX[5], 460);
  EXPECT_EQ(g.ScreenY[5], 360);
  EXPECT_EQ(g.RotX[5], 1);
  EXPECT_EQ(g.ScreenX[6], 400 - 60 + 50) << "present taons follow the pan";
}

}  // namespace
}  // namespace orb
