#include "view/ViewControls.h"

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

void PanView(Global& g, PanDirection direction) {
  switch (direction) {
    case PanDirection::Left: g.PanX -= g.PanStep; break;
    case PanDirection::Right: g.PanX += g.PanStep; break;
    case PanDirection::Up: g.PanY -= g.PanStep; break;
    case PanDirection::Down: g.PanY += g.PanStep; break;
  }
}

}  // namespace orb
