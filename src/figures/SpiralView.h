#pragma once

#include <array>

#include "model/Global.h"
#include "view/Canvas.h"

namespace orb {

// One straight edge of the tetra-spiral wireframe, between vertices a and b.
struct SpiralEdge {
  int a, b;
  Rgb colour;
};

// The 51 edges of the figure's sixteen tetrahedra in drawing order; the
// white ones (1-2, 2-10, 10-16) form the figure's axis.
extern const std::array<SpiralEdge, 51> SpiralEdges;

// Turns the figure's vertices by the spin angles, clears the view and draws
// the wireframe, with the vertex numbers in lime when ShowNumbers is set.
// With FigureKind other than 1 the view is left black and nothing turns.
void DrawSpiral(Global& g, Canvas& canvas, const DrawingArea& area);

}  // namespace orb
