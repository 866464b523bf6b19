#include "view/PanelScale.h"

#include <algorithm>
#include <cmath>

namespace orb {

namespace {
// A width of this much beyond kPanelGrowsFrom doubles the design's sizes.
constexpr double kWidthPerScale = 1680;
// The lower panel's height at the design size, and what its bevels take.
constexpr int kDesignPanHeight = 182, kPanBevels = 2;
}  // namespace

double PanelScaleFor(int clientWidth, int panHeight) {
  const double byWidth = 1 + std::max(clientWidth - kPanelGrowsFrom, 0) / kWidthPerScale;
  const double byHeight = static_cast<double>(panHeight - kPanBevels) / (kDesignPanHeight - kPanBevels);
  return std::max(1.0, std::min({byWidth, byHeight, kMaxPanelScale}));
}

int ScaledLength(int designLength, double scale) {
  return static_cast<int>(std::lround(designLength * scale));
}

}  // namespace orb
