#pragma once

namespace orb {

// How much the control panel's controls and fonts grow in a client area
// larger than the design's: 1 up to kPanelGrowsFrom pixels wide, then in
// proportion to the width beyond it, at most kMaxPanelScale, and never more
// than the panel's height (`panHeight`, the lower panel's) leaves room for.
inline constexpr int kPanelGrowsFrom = 800;
inline constexpr double kMaxPanelScale = 1.75;
double PanelScaleFor(int clientWidth, int panHeight);

// A length of the design at `scale`, in whole pixels (the design's own at 1).
int ScaledLength(int designLength, double scale);

}  // namespace orb
