/*
 * Checks the figure builder against tables of vertices and against a reference copy of the whole
 * state. FilledState gives the slots non-zero coordinates, one copy is kept and BuildFigure runs
 * on the other, so both what it writes and what it must leave alone show in the comparison. The
 * start defaults select the spiral; other cases change SpiralMode or FigureKind before building.
 * Slots count from 1, and plot points beyond the figure must come out as zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "figures/Figures.h"
#include "model/Global.h"

namespace orb {
namespace {

// Six-decimal tables: a value rounds to the listed one.
constexpr long double kSixDecimals = 5.0e-7L;

Point3 Vertex(const Global& g, int k) { return {g.PlotX[k], g.PlotY[k], g.PlotZ[k]}; }

long double Distance(const Point3& a, const Point3& b) {
  const long double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return sqrtl(dx * dx + dy * dy + dz * dz);
}

// A state whose taon arrays, parameters and plot points all hold distinct
// non-zero values, so that any write by the builder shows.
Global FilledState() {
  Global g;
  ApplyStartDefaults(g);
  // Neither value is zero, so a reset by the builder would show in ExpectSettingsUnchanged.
  g.Dt = 0.125L;
  g.StepCount = 17;
  for (int k = 1; k <= MaxTaons; ++k) {
    const long double v = k;
    // Both presence values occur: slots 1 and 2 start absent and slot 3 present, so the square has
    // to set the flag itself.
    g.TaonPresent[k] = (k % 3 == 0) ? 1 : 0;
    g.X[k] = v + 0.1L; g.Y[k] = v + 0.2L; g.Z[k] = v + 0.3L;
    g.U[k] = -v - 0.1L; g.V[k] = -v - 0.2L; g.W[k] = -v - 0.3L;
    g.XNext[k] = v + 0.4L; g.YNext[k] = v + 0.5L; g.ZNext[k] = v + 0.6L;
    g.UNext[k] = -v - 0.4L; g.VNext[k] = -v - 0.5L; g.WNext[k] = -v - 0.6L;
    g.PlotX[k] = 100 + v; g.PlotY[k] = 200 + v; g.PlotZ[k] = 300 + v;
  }
  for (int group = 1; group <= 3; ++group) {
    const long double b = 10 * group;
    // Group 2 gets 21 to 25, so a value that lands in the wrong group or under the wrong letter is
    // noticed.
    SetParametersOfGroup(g, group, {b + 1, b + 2, b + 3, b + 4, b + 5});
  }
  return g;
}

// Taons first..last and everything outside the plot arrays and taons are
// as in the reference state.
void ExpectTaonsUnchanged(const Global& before, const Global& after, int first, int last) {
  // Both ends are included, and the comparisons are exact because an untouched value needs no
  // tolerance.
  for (int k = first; k <= last; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(after.TaonPresent[k], before.TaonPresent[k]);
    EXPECT_EQ(after.X[k], before.X[k]);
    EXPECT_EQ(after.Y[k], before.Y[k]);
    EXPECT_EQ(after.Z[k], before.Z[k]);
    EXPECT_EQ(after.U[k], before.U[k]);
    EXPECT_EQ(after.V[k], before.V[k]);
    EXPECT_EQ(after.W[k], before.W[k]);
    EXPECT_EQ(after.XNext[k], before.XNext[k]);
    EXPECT_EQ(after.YNext[k], before.YNext[k]);
    EXPECT_EQ(after.ZNext[k], before.ZNext[k]);
    EXPECT_EQ(after.UNext[k], before.UNext[k]);
    EXPECT_EQ(after.VNext[k], before.VNext[k]);
    EXPECT_EQ(after.WNext[k], before.WNext[k]);
  }
}

void ExpectSettingsUnchanged(const Global& before, const Global& after) {
  EXPECT_EQ(after.SpiralMode, before.SpiralMode);
  EXPECT_EQ(after.FigureKind, before.FigureKind);
  EXPECT_EQ(after.TaonCount, before.TaonCount);
  EXPECT_EQ(after.Dt, before.Dt);
  EXPECT_EQ(after.StepCount, before.StepCount);
  EXPECT_EQ(after.Scale, before.Scale);
}

void ExpectParametersUnchanged(const Global& before, const Global& after) {
  for (int group = 1; group <= 3; ++group) {
    const GroupParameters b = ParametersOfGroup(before, group), a = ParametersOfGroup(after, group);
    EXPECT_EQ(a.A, b.A);
    EXPECT_EQ(a.B, b.B);
    EXPECT_EQ(a.C, b.C);
    EXPECT_EQ(a.D, b.D);
    EXPECT_EQ(a.F, b.F);
  }
}

// A filled state holds 100 + k, 200 + k and 300 + k in these slots, so a zero proves that the
// builder cleared the slot rather than skipped it.
void ExpectPlotZeroFrom(const Global& g, int first) {
  for (int k = first; k <= MaxTaons; ++k) {
    EXPECT_EQ(g.PlotX[k], 0) << k;
    EXPECT_EQ(g.PlotY[k], 0) << k;
    EXPECT_EQ(g.PlotZ[k], 0) << k;
  }
}

// The expected points fit (P + a * Q) / (1 + a): a = 2 gives x = (0 + 2 * 3) / 3 = 2, a = 1 the
// midpoint 1.5, and a = 0 gives P itself.
TEST(DivideSegment, WeightBelongsToTheSecondPoint) {
  struct Case { double a; Point3 expected; };
  const Point3 P{0, 0, 0}, Q{3, 0, 0};
  for (const Case& c : {Case{2, {2, 0, 0}}, Case{1, {1.5L, 0, 0}}, Case{0, P}}) {
    const Point3 m = DivideSegment(P, Q, c.a);
    EXPECT_EQ(m.x, c.expected.x) << "a=" << c.a;
    EXPECT_EQ(m.y, c.expected.y) << "a=" << c.a;
    EXPECT_EQ(m.z, c.expected.z) << "a=" << c.a;
  }
  // All three coordinates take part.
  const Point3 m = DivideSegment({1, -2, 4}, {4, 1, -2}, 0.5);
  // By the same rule (1 + 0.5 * 4) / 1.5 = 2, (-2 + 0.5 * 1) / 1.5 = -1 and (4 - 0.5 * 2) / 1.5 =
  // 2.
  EXPECT_EQ(m.x, 2);
  EXPECT_EQ(m.y, -1);
  EXPECT_EQ(m.z, 2);
}

class TetraSpiral : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reference has to be complete before BuildFigure runs on its copy.
    before_ = FilledState();
    g_ = before_;
    BuildFigure(g_);
  }
  Global before_, g_;
};

// Vertices 4 and 5 stand on either side of the centroid of triangle 1-2-3: x = 0.5, z = 0.866025 /
// 3 = 0.288675, and y = 0.707107 up or down.
TEST_F(TetraSpiral, VerticesMatchTheTable) {
  struct Row { int k; long double x, y, z; };
  const Row table[] = {
      {1, 0.000000L, 0.000000L, 0.000000L},   {2, 1.000000L, 0.000000L, 0.000000L},
      {3, 0.500000L, 0.000000L, 0.866025L},   {4, 0.500000L, 0.707107L, 0.288675L},
      {5, 0.500000L, -0.707107L, 0.288675L},  {6, 0.500000L, -0.471405L, -0.673575L},
      {7, 0.500000L, 0.392837L, -0.737725L},  {8, 1.333333L, -0.052378L, -0.940867L},
      {9, 1.388889L, -0.742026L, -0.338570L}, {10, 1.981481L, -0.058198L, -0.179382L},
      {11, 1.487654L, 0.668308L, -0.408263L}, {12, 1.646091L, 0.459118L, 0.549103L},
      {13, 1.597394L, -0.401028L, 0.654744L}, {14, 2.483310L, -0.000072L, 0.682976L},
      {15, 2.476528L, 0.668260L, 0.047054L},  {16, 2.981456L, -0.052458L, -0.182004L},
      {17, 2.487637L, -0.742079L, 0.167339L}, {18, 2.483739L, -0.568418L, -0.812342L},
      {19, 2.476814L, 0.289363L, -0.949825L},
  };
  for (const Row& r : table) {
    SCOPED_TRACE(r.k);
    EXPECT_NEAR(g_.PlotX[r.k], r.x, kSixDecimals);
    EXPECT_NEAR(g_.PlotY[r.k], r.y, kSixDecimals);
    EXPECT_NEAR(g_.PlotZ[r.k], r.z, kSixDecimals);
  }
  // The first two vertices are literals.
  EXPECT_EQ(g_.PlotX[1], 0);
  EXPECT_EQ(g_.PlotX[2], 1);
  EXPECT_EQ(g_.PlotY[2], 0);
  EXPECT_EQ(g_.PlotZ[2], 0);
}

// Edge 1-4 is sqrt(0.25 + 0.5 + 0.083333) = 0.912871 and edge 4-5 is 2 * 0.707107. The edges are
// not all of unit length: even 2-10 misses 1 by far more than the tolerance.
TEST_F(TetraSpiral, EdgeLengths) {
  struct Edge { int a, b; long double length; };
  const Edge edges[] = {
      {1, 2, 1.0L},        {2, 3, 1.0L},        {3, 1, 1.0L},        {1, 4, 0.912871L},
      {2, 4, 0.912871L},   {3, 4, 0.912871L},   {1, 5, 0.912871L},   {2, 5, 0.912871L},
      {3, 5, 0.912871L},   {4, 5, 1.414214L},   {2, 10, 0.999435L},  {10, 16, 0.999995L},
      {6, 7, 0.866619L},
  };
  for (const Edge& e : edges) {
    EXPECT_NEAR(Distance(Vertex(g_, e.a), Vertex(g_, e.b)), e.length, kSixDecimals)
        << e.a << "-" << e.b;
  }
}

TEST_F(TetraSpiral, TouchesOnlyThePlotPoints) {
  // The spiral has 19 vertices, so slot 20 is the first that must be cleared; it held 120, 220 and
  // 320 before.
  ExpectPlotZeroFrom(g_, 20);
  ExpectTaonsUnchanged(before_, g_, 1, MaxTaons);
  ExpectParametersUnchanged(before_, g_);
  ExpectSettingsUnchanged(before_, g_);
}

TEST_F(TetraSpiral, RebuildingRestoresTheSameVerticesBitForBit) {
  const Global first = g_;
  // Scribble over the figure as a turned view would.
  for (int k = 1; k <= MaxTaons; ++k) {
    // PlotX takes the old PlotY, so it is assigned before the 7 goes in. Slots past 19 are spoilt
    // too, and the rebuild has to clear them again.
    g_.PlotX[k] = -g_.PlotY[k];
    g_.PlotY[k] = 7;
  }
  // The build may not depend on the previous plot points, or a view that turns them in place could
  // not get back to the original figure.
  BuildFigure(g_);
  EXPECT_EQ(g_.PlotX, first.PlotX);
  EXPECT_EQ(g_.PlotY, first.PlotY);
  EXPECT_EQ(g_.PlotZ, first.PlotZ);
}

// SpiralMode stays on from the start defaults, so FigureKind alone decides here that nothing is
// built.
TEST(OtherFigureKind, OnlyClearsThePlotPoints) {
  for (const std::int32_t kind : {0, 2, -1}) {
    SCOPED_TRACE(kind);
    const Global before = [&] {
      Global s = FilledState();
      s.FigureKind = kind;
      return s;
    }();
    Global g = before;
    BuildFigure(g);
    ExpectPlotZeroFrom(g, 1);
    ExpectTaonsUnchanged(before, g, 1, MaxTaons);
    ExpectParametersUnchanged(before, g);
    ExpectSettingsUnchanged(before, g);
  }
}

TEST(EasySquare, FourTaonsAtRestAndFixedParameters) {
  Global before = FilledState();
  // Leaves the spiral branch; with SpiralMode on, FigureKind 2 would only clear the plot points.
  before.SpiralMode = 0;
  before.FigureKind = 2;  // the square does not depend on the figure choice
  Global g = before;
  BuildFigure(g);

  const long double c = 0.212L;
  // The corners go round a square in the plane y = 0.212. Neighbours differ in one coordinate, so
  // each side is 2 * 0.212 = 0.424 long.
  const Point3 corners[] = {{c, c, -c}, {c, c, c}, {-c, c, c}, {-c, c, -c}};
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const Point3& p = corners[k - 1];
    EXPECT_EQ(g.TaonPresent[k], 1);
    EXPECT_EQ(g.PlotX[k], p.x);
    EXPECT_EQ(g.PlotY[k], p.y);
    EXPECT_EQ(g.PlotZ[k], p.z);
    EXPECT_EQ(g.X[k], p.x);
    EXPECT_EQ(g.Y[k], p.y);
    EXPECT_EQ(g.Z[k], p.z);
    EXPECT_EQ(g.XNext[k], p.x);
    EXPECT_EQ(g.YNext[k], p.y);
    EXPECT_EQ(g.ZNext[k], p.z);
    EXPECT_EQ(g.U[k], 0);
    EXPECT_EQ(g.V[k], 0);
    EXPECT_EQ(g.W[k], 0);
    EXPECT_EQ(g.UNext[k], 0);
    EXPECT_EQ(g.VNext[k], 0);
    EXPECT_EQ(g.WNext[k], 0);
  }
  // Beyond the corners only the plot points are cleared: taon 6 stays present with X = 6.1 while
  // its PlotX becomes 0.
  ExpectPlotZeroFrom(g, 5);
  ExpectTaonsUnchanged(before, g, 5, MaxTaons);
  ExpectSettingsUnchanged(before, g);
  for (int group = 1; group <= 3; ++group) {
    SCOPED_TRACE(group);
    const GroupParameters p = ParametersOfGroup(g, group);
    EXPECT_EQ(p.A, 1);
    // The comparison is exact, so the builder needs the constant in long double; 2.718 as a double
    // differs where long double is wider.
    EXPECT_EQ(p.B, 2.718L);
    EXPECT_EQ(p.C, 5);
    EXPECT_EQ(p.D, 10);
    EXPECT_EQ(p.F, 20);
  }
}

}  // namespace
}  // namespace orb
