#include "figures/SpiralView.h"

#include <string>

#include "view/Projection.h"
#include "view/TaonRendering.h"

namespace orb {

namespace {
constexpr Rgb W = colour::White, R = colour::Red;
constexpr int kVertices = 19;
}  // namespace

// For every vertex n from 4 on, the edges A-n, B-n, n-C to the face (A, B, C)
// it was built on; vertices 4 and 5 stand on the base triangle 1, 2, 3.
const std::array<SpiralEdge, 51> SpiralEdges = {{
    {1, 2, W},   {2, 3, R},   {3, 1, R},
    {1, 4, R},   {2, 4, R},   {4, 3, R},
    {1, 5, R},   {2, 5, R},   {5, 3, R},
    {1, 6, R},   {2, 6, R},   {6, 5, R},
    {1, 7, R},   {2, 7, R},   {7, 6, R},
    {2, 8, R},   {6, 8, R},   {8, 7, R},
    {2, 9, R},   {6, 9, R},   {9, 8, R},
    {2, 10, W},  {8, 10, R},  {10, 9, R},
    {2, 11, R},  {8, 11, R},  {11, 10, R},
    {2, 12, R},  {10, 12, R}, {12, 11, R},
    {2, 13, R},  {10, 13, R}, {13, 12, R},
    {10, 14, R}, {12, 14, R}, {14, 13, R},
    {10, 15, R}, {12, 15, R}, {15, 14, R},
    {10, 16, W}, {14, 16, R}, {16, 15, R},
    {10, 17, R}, {14, 17, R}, {17, 16, R},
    {10, 18, R}, {16, 18, R}, {18, 17, R},
    {10, 19, R}, {16, 19, R}, {19, 18, R},
}};

void DrawSpiral(Global& g, Canvas& canvas, const DrawingArea& area) {
  BuildSpinMatrix(g);
  ClearView(canvas, area);
  if (g.FigureKind != 1) return;
  RotateAndProjectPoints(g, kVertices);

  // The pen colour is set once per colour run, as the edges come in order.
  bool first = true;
  Rgb pen = colour::Black;
  for (const SpiralEdge& e : SpiralEdges) {
    if (first || e.colour != pen) {
      pen = e.colour;
      canvas.setPenColour(pen);
      first = false;
    }
    if (!g.ScreenValid[e.a] || !g.ScreenValid[e.b]) continue;
    canvas.moveTo(g.ScreenX[e.a], g.ScreenY[e.a]);
    canvas.lineTo(g.ScreenX[e.b], g.ScreenY[e.b]);
  }

  if (!g.ShowNumbers) return;
  canvas.setFontColour(colour::Lime);
  for (int k = 1; k <= kVertices; ++k) {
    if (!g.ScreenValid[k]) continue;
    canvas.textOut(g.ScreenX[k], g.ScreenY[k], std::to_string(k));
  }
}

}  // namespace orb
