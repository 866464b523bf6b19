#include "figures/Figures.h"

#include <cmath>

namespace orb {

namespace {

struct Face {
  int n, a, b, c, d;  // vertex n is D reflected through the centroid of A, B, C
};

// Each tetrahedron of the chain is glued onto a face of the one before it.
constexpr Face kChain[] = {
    {6, 1, 2, 5, 3},     {7, 1, 2, 6, 5},     {8, 2, 6, 7, 1},     {9, 2, 6, 8, 7},
    {10, 2, 8, 9, 6},    {11, 2, 8, 10, 9},   {12, 2, 10, 11, 8},  {13, 2, 10, 12, 11},
    {14, 10, 12, 13, 2}, {15, 10, 12, 14, 13}, {16, 10, 14, 15, 12}, {17, 10, 14, 16, 15},
    {18, 10, 16, 17, 14}, {19, 10, 16, 18, 17},
};

Point3 PlotPoint(const Global& g, int k) { return {g.PlotX[k], g.PlotY[k], g.PlotZ[k]}; }

void SetPlotPoint(Global& g, int k, const Point3& p) {
  g.PlotX[k] = p.x;
  g.PlotY[k] = p.y;
  g.PlotZ[k] = p.z;
}

void BuildTetraSpiral(Global& g) {
  const Extended theta = 1.0471975511965979L;  // pi/3
  const Extended r = 0.5L / sinl(theta);       // circumradius of the unit triangle
  const Extended h = sqrtl(1 - 0.5L * 0.5L);   // height of the unit triangle
  // Apex height over the base: sqrt(0.5), lower than a regular tetrahedron's.
  const Extended gy = sqrtl(h * h - 0.5L * 0.5L);

  SetPlotPoint(g, 1, {0, 0, 0});
  SetPlotPoint(g, 2, {1, 0, 0});
  SetPlotPoint(g, 3, {0.5L, 0, h});
  SetPlotPoint(g, 4, {0.5L, gy, h - r});
  SetPlotPoint(g, 5, {0.5L, -gy, h - r});

  for (const Face& f : kChain) {
    const Point3 m = DivideSegment(PlotPoint(g, f.a), PlotPoint(g, f.b), 1);
    // The centroid divides the median from the midpoint in the ratio (h - r) : r.
    const double q = static_cast<double>((h - r) / r);
    const Point3 centroid = DivideSegment(m, PlotPoint(g, f.c), q);
    const Point3 d = PlotPoint(g, f.d);
    SetPlotPoint(g, f.n, {2 * centroid.x - d.x, 2 * centroid.y - d.y, 2 * centroid.z - d.z});
  }
}

void BuildEasySquare(Global& g) {
  const Extended c = 0.212L;
  SetPlotPoint(g, 1, {c, c, -c});
  SetPlotPoint(g, 2, {c, c, c});
  SetPlotPoint(g, 3, {-c, c, c});
  SetPlotPoint(g, 4, {-c, c, -c});

  for (int group = 1; group <= 3; ++group) SetParametersOfGroup(g, group, {1, 2.718L, 5, 10, 20});

  for (int k = 1; k <= 4; ++k) {
    g.TaonPresent[k] = 1;
    g.U[k] = g.V[k] = g.W[k] = 0;
    g.X[k] = g.PlotX[k];
    g.Y[k] = g.PlotY[k];
    g.Z[k] = g.PlotZ[k];
    AlignCompanions(g, k);
  }
}

}  // namespace

Point3 DivideSegment(const Point3& P, const Point3& Q, double a) {
  const Extended w = a;
  const Extended d = 1 + w;
  return {(P.x + w * Q.x) / d, (P.y + w * Q.y) / d, (P.z + w * Q.z) / d};
}

void BuildFigure(Global& g) {
  for (int k = 1; k <= MaxTaons; ++k) SetPlotPoint(g, k, {0, 0, 0});
  if (!g.SpiralMode) {
    BuildEasySquare(g);
    return;
  }
  if (g.FigureKind != 1) return;
  BuildTetraSpiral(g);
}

}  // namespace orb
