#include "view/ViewControls.h"

#include <algorithm>
#include <cmath>

#include "view/Projection.h"

namespace orb {

const std::array<StepRow, 11> StepTable = {{
    {0.0005L, 0.5L},
    {0.001L, 1},
    {0.002L, 2},
    {0.003L, 3},
    {0.005L, 5},
    {0.01L, 7},
    {0.05L, 10},
    {0.1L, 15},
    {0.5L, 20},
    {1, 30},
    {2, 50},
}};

bool ApplyTrackBarPosition(Global& g, int position) {
  if (position < 0 || position >= static_cast<int>(StepTable.size())) return false;
  g.AngleStep = StepTable[position].angleStep;
  g.ZoomStep = StepTable[position].zoomStep;
  return true;
}

void ZoomOut(Global& g) {
  if (g.Scale >= 9 * g.ZoomStep)
    g.Scale -= 3 * g.ZoomStep;
  else
    g.Scale = g.Scale / g.ZoomStep;
}

void ZoomIn(Global& g) { g.Scale += 3 * g.ZoomStep; }

void PressRotationButton(Global& g, RotationButton button, const ViewRedraw& redraw) {
  Extended* spin = nullptr;
  Extended* view = nullptr;
  Extended sign = 1;
  switch (button) {
    case RotationButton::DaoTeta: spin = &g.SpinTheta; view = &g.ViewTheta; sign = -1; break;
    case RotationButton::DaoTeta1: spin = &g.SpinTheta; view = &g.ViewTheta; break;
    case RotationButton::DaoPhi: spin = &g.SpinPhi; view = &g.ViewPhi; break;
    case RotationButton::DaoPhi1: spin = &g.SpinPhi; view = &g.ViewPhi; sign = -1; break;
    case RotationButton::DaoPsi: spin = &g.SpinPsi; view = &g.ViewPsi; sign = -1; break;
    case RotationButton::DaoPsi1: spin = &g.SpinPsi; view = &g.ViewPsi; break;
  }
  if (sign < 0)
    *spin -= g.AngleStep;
  else
    *spin += g.AngleStep;
  // The figure view turns its vertices by the spin angles while drawing;
  // the taon view keeps its orientation in the view angles.
  if (!g.SpiralMode) *view += *spin;
  redraw();
  *spin = 0;
}

void ClearSpin(Global& g) { g.SpinTheta = g.SpinPsi = g.SpinPhi = 0; }

void RecordMouseDown(Global& g, DragButton button, int x, int y) {
  if (button == DragButton::Right) {
    g.RightDownX = x;
    g.RightDownY = y;
  } else {
    g.MouseDownX = x;
    g.MouseDownY = y;
  }
}

void ApplyDragRelease(Global& g, DragButton button, int x, int y, bool showSpinTicked,
                      const ViewRedraw& redraw) {
  // Pixel differences are whole numbers, taken in 64 bits so that no
  // stored press position can overflow them, then made Extended.
  if (button == DragButton::Right) {
    const Extended dx = static_cast<Extended>(static_cast<long long>(x) - g.RightDownX);
    const Extended dy = static_cast<Extended>(static_cast<long long>(y) - g.RightDownY);
    g.SpinPsi = g.SpinPsi - dx * g.AngleStep;
    g.Scale = g.Scale - dy * g.ZoomStep;
  } else {
    const Extended dx = static_cast<Extended>(static_cast<long long>(x) - g.MouseDownX);
    const Extended dy = static_cast<Extended>(static_cast<long long>(y) - g.MouseDownY);
    g.SpinPhi = g.SpinPhi - dx * g.AngleStep;
    g.SpinTheta = g.SpinTheta + dy * g.AngleStep;
  }

  if (g.SpiralMode) {
    redraw();
  } else {
    if (button == DragButton::Right) {
      g.ViewPsi += g.SpinPsi;
    } else {
      g.ViewPhi += g.SpinPhi;
      g.ViewTheta += g.SpinTheta;
    }
    redraw();
    ClearSpin(g);
  }
  if (!showSpinTicked) ClearSpin(g);
}

void MoveToCenter(Global& g) {
  g.Scale = 120;
  g.PanX = 0;
  g.PanY = 0;
}

namespace {

// Room left free on each side of the fitted picture, and what a taon takes
// right of and below its pixel: its square, and while "Show Numbers of
// Points" is ticked the label written from 2 pixels right and below it
// ("60" in the window's font is about 12 by 13 pixels), so that the
// outermost taons' numbers stay in sight too.
constexpr int kFitMargin = 10;
constexpr int kSquareExtent = 2;
constexpr int kLabelledExtent = 2 + 14;

// Where the present taons with finite places lie in the view as the angles
// turn it (before Scale and pan): x' across and z' down, as the projection
// computes them; the screen position is Center + rotated * Scale / 2 + Pan.
struct ViewSpread {
  bool any = false;
  Extended low[2] = {0, 0}, high[2] = {0, 0};
  Extended sum[2] = {0, 0};
  int count = 0;
};

ViewSpread SpreadInView(Global& g) {
  BuildViewMatrix(g);
  const Extended(&R)[3][3] = g.RotMatrix;
  ViewSpread v;
  const int last = std::min(g.TaonCount, MaxTaons);
  for (int k = 1; k <= last; ++k) {
    if (!g.TaonPresent[k]) continue;
    const Extended x = g.PlotX[k], y = g.PlotY[k], z = g.PlotZ[k];
    const Extended p[2] = {R[0][0] * x + R[0][1] * y + R[0][2] * z, R[2][0] * x + R[2][1] * y + R[2][2] * z};
    if (!std::isfinite(p[0]) || !std::isfinite(p[1])) continue;
    for (int axis = 0; axis < 2; ++axis) {
      v.low[axis] = v.any ? std::min(v.low[axis], p[axis]) : p[axis];
      v.high[axis] = v.any ? std::max(v.high[axis], p[axis]) : p[axis];
      v.sum[axis] += p[axis];
    }
    v.any = true;
    ++v.count;
  }
  return v;
}

}  // namespace

bool FitScene(Global& g, const DrawingArea& area) {
  const int kTaonExtent = g.ShowNumbers ? kLabelledExtent : kSquareExtent;
  const Extended room[2] = {static_cast<Extended>(area.right - area.left - 2 * kFitMargin - kTaonExtent),
                            static_cast<Extended>(area.bottom - area.top - 2 * kFitMargin - kTaonExtent)};
  if (room[0] <= 0 || room[1] <= 0) return false;
  const ViewSpread spread = SpreadInView(g);
  const bool any = spread.any;
  const Extended(&low)[2] = spread.low;
  const Extended(&high)[2] = spread.high;
  if (!any) return false;

  Extended scale = 0;
  for (int axis = 0; axis < 2; ++axis) {
    const Extended span = high[axis] - low[axis];
    if (span > 0 && std::isfinite(span)) {
      const Extended fitting = 2 * room[axis] / span;
      scale = scale == 0 ? fitting : std::min(scale, fitting);
    }
  }
  const bool mirrored = std::signbit(g.Scale);
  if (scale == 0 || !std::isfinite(scale)) scale = (g.Scale != 0 && std::isfinite(g.Scale)) ? fabsl(g.Scale) : 120;
  g.Scale = mirrored ? -scale : scale;

  // The middle of the points goes to the middle of the room, so the margins
  // on either side come out equal.
  const Extended middleX = (static_cast<Extended>(area.left) + area.right - kTaonExtent) / 2;
  const Extended middleY = (static_cast<Extended>(area.top) + area.bottom - kTaonExtent) / 2;
  g.PanX = middleX - g.CenterX - (low[0] + high[0]) / 2 * g.Scale / 2;
  g.PanY = middleY - g.CenterY - (low[1] + high[1]) / 2 * g.Scale / 2;
  return true;
}

bool CentreOnTaons(Global& g, const DrawingArea& area, double tolerance) {
  const int kTaonExtent = g.ShowNumbers ? kLabelledExtent : kSquareExtent;
  const ViewSpread spread = SpreadInView(g);
  if (!spread.any || !std::isfinite(g.Scale)) return false;
  const Extended middle[2] = {(static_cast<Extended>(area.left) + area.right - kTaonExtent) / 2,
                              (static_cast<Extended>(area.top) + area.bottom - kTaonExtent) / 2};
  const Extended centre[2] = {spread.sum[0] / spread.count, spread.sum[1] / spread.count};
  const Extended size[2] = {static_cast<Extended>(area.right - area.left),
                            static_cast<Extended>(area.bottom - area.top)};
  const Extended pan[2] = {g.PanX, g.PanY};
  const Extended origin[2] = {static_cast<Extended>(g.CenterX), static_cast<Extended>(g.CenterY)};
  Extended wanted[2];
  bool moved = false;
  for (int axis = 0; axis < 2; ++axis) {
    wanted[axis] = middle[axis] - origin[axis] - centre[axis] * g.Scale / 2;
    if (!std::isfinite(wanted[axis])) return false;
    // Within the tolerance the picture stands still, so that trails and the eye can follow it.
    if (fabsl(wanted[axis] - pan[axis]) > tolerance * size[axis]) moved = true;
  }
  if (!moved) return false;
  // Both axes at once: a centre off in one is brought back in both.
  g.PanX = wanted[0];
  g.PanY = wanted[1];
  return true;
}

void PanView(Global& g, PanDirection direction) {
  switch (direction) {
    case PanDirection::Left: g.PanX -= g.PanStep; break;
    case PanDirection::Right: g.PanX += g.PanStep; break;
    case PanDirection::Up: g.PanY -= g.PanStep; break;
    case PanDirection::Down: g.PanY += g.PanStep; break;
  }
}

}  // namespace orb
