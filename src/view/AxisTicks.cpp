#include "view/AxisTicks.h"

#include <algorithm>
#include <cmath>

namespace orb {

AxisTicks RoundTicks(double low, double high, int maxTicks, bool wholeNumbers, bool floor, double floorValue) {
  maxTicks = std::max(maxTicks, 1);
  if (!(high > low)) {
    // One value: a band around it that its ticks can name.
    const double pad = low != 0 ? std::fabs(low) * 0.1 : 1;
    low -= pad;
    high += pad;
  }
  if (floor) low = std::max(low, floorValue);
  double step = 0;
  const double rough = (high - low) / maxTicks;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= rough) break;
  }
  if (wholeNumbers) step = std::max(step, 1.0);
  AxisTicks t;
  t.step = step;
  t.low = std::floor(low / step) * step;
  t.high = std::ceil(high / step) * step;
  if (floor) t.low = std::max(t.low, floorValue);
  if (t.high <= t.low) t.high = t.low + step;
  // Rounding the ends can add an interval at each end.
  while ((t.high - t.low) / step > maxTicks + 0.5) {
    t.step = step *= 2;
    t.low = std::floor(low / step) * step;
    t.high = std::ceil(high / step) * step;
    if (floor) t.low = std::max(t.low, floorValue);
  }
  return t;
}

}  // namespace orb
