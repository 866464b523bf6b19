#pragma once

namespace orb {

// A plot axis over [low, high] with round ticks: the range widened to
// multiples of a step of 1, 2 or 5 times a power of ten, with at most
// `maxTicks` intervals. With `wholeNumbers` the step is at least 1 (a step
// axis); with `floor` set the range never goes below `floorValue` (a
// distance axis, 0). A range of one value is widened around it.
struct AxisTicks {
  double low = 0, high = 1, step = 1;
};

AxisTicks RoundTicks(double low, double high, int maxTicks, bool wholeNumbers, bool floor = false,
                     double floorValue = 0);

}  // namespace orb
