#pragma once

#include "model/Extended.h"
#include "model/Global.h"

namespace orb {

struct Point3 {
  Extended x, y, z;
};

// The point M = (P + a*Q) / (1 + a): |PM| : |MQ| = a : 1.
Point3 DivideSegment(const Point3& P, const Point3& Q, double a);

// With SpiralMode set builds the tetra-spiral into plot points 1..19
// (FigureKind 1 only); otherwise builds the easy square into taons 1..4.
void BuildFigure(Global& g);

}  // namespace orb
