#include "view/TaonRendering.h"

#include <algorithm>
#include <string>

#include "view/Projection.h"
#include "view/TrailHistory.h"

namespace orb {

Rgb TaonColour(int k, int taonCount, DisplayMode mode) {
  if (mode == DisplayMode::Taoscope) return IsOdd(k) ? colour::Red : colour::Lime;
  switch (GroupOf(k, taonCount)) {
    case 1: return colour::Lime;
    case 2: return colour::Yellow;
    default: return colour::Red;
  }
}

void ClearView(Canvas& canvas, const DrawingArea& area) {
  canvas.setPenColour(colour::Black);
  canvas.setBrushColour(colour::Black);
  // The outline takes the pen colour, so both colours must be black or a border would remain.
  canvas.rectangle(area.left, area.top, area.right, area.bottom);
}

namespace {

// The squares and then the labels of the taons ProjectTaons gave a pixel.
void DrawProjectedTaons(const Global& g, Canvas& canvas, DisplayMode mode, int pointSize) {
  const int last = std::min(g.TaonCount, MaxTaons);
  auto drawable = [&g](int k) { return g.TaonPresent[k] && g.ScreenValid[k]; };
  const int side = std::clamp(pointSize, 1, 6);
  const int before = (side - 1) / 2;  // pixels left of and above the taon's

  for (int k = 1; k <= last; ++k) {
    if (!drawable(k)) continue;
    const Rgb c = TaonColour(k, g.TaonCount, mode);
    // Row by row from the top-left: for the 2 x 2 square (x, y), (x + 1, y),
    // (x, y + 1), (x + 1, y + 1).
    const int x = g.ScreenX[k] - before, y = g.ScreenY[k] - before;
    for (int dy = 0; dy < side; ++dy)
      for (int dx = 0; dx < side; ++dx) canvas.setPixel(x + dx, y + dy, c);
  }
  const int labelOffset = side - before;

  // Every label comes after every square, so a label's black cell hides the
  // squares beneath it whichever taon they belong to.
  if (!g.ShowNumbers) return;
  for (int k = 1; k <= last; ++k) {
    if (!drawable(k)) continue;
    canvas.setFontColour(TaonColour(k, g.TaonCount, mode));
    canvas.textOut(g.ScreenX[k] + labelOffset, g.ScreenY[k] + labelOffset, std::to_string(k));
  }
}

}  // namespace

void DrawTaons(Global& g, Canvas& canvas, const DrawingArea& area, DisplayMode mode, int pointSize) {
  ProjectTaons(g);
  ClearView(canvas, area);
  DrawProjectedTaons(g, canvas, mode, pointSize);
}

void DrawTaonsWithTrails(Global& g, Canvas& canvas, const DrawingArea& area, DisplayMode mode,
                         TrailHistory& trails, int pointSize) {
  ProjectTaons(g);
  ClearView(canvas, area);
  trails.record(g);
  DrawTrails(trails, g.TaonCount, mode, canvas);
  DrawProjectedTaons(g, canvas, mode, pointSize);
}

void FollowTaons(Global& g, TrailHistory* trails) {
  ProjectTaons(g);
  if (trails != nullptr) trails->record(g);
}

}  // namespace orb
