/*
 * Computes the kinetic energy and closest distance in extended precision, and a quick
 * double-precision interval around that distance. Each function first sets a FloatFaultGuard, so
 * flags raised by odd values in a scene do not reach the caller, then walks the present slots from
 * 1 to LastSlot. The two distance functions pack positions into local arrays before their pair
 * loops.
 */
#include "diagnostics/QuickFigures.h"

#include <cmath>

#include "dynamics/FloatFaultGuard.h"

namespace orb {

namespace {

int LastSlot(const Global& g) { return g.TaonCount < MaxTaons ? g.TaonCount : MaxTaons; }

}  // namespace

Extended KineticEnergy(const Global& g) {
  const FloatFaultGuard guard;
  Extended kinetic = 0;
  const int last = LastSlot(g);
  for (int k = 1; k <= last; ++k) {
    if (!g.TaonPresent[k]) continue;
    kinetic = kinetic + 0.5L * ((g.U[k] * g.U[k] + g.V[k] * g.V[k]) + g.W[k] * g.W[k]);
  }
  return kinetic;
}

Extended ClosestDistance(const Global& g) {
  const FloatFaultGuard guard;
  // The present slots' positions side by side, so that the pair loop reads
  // them in order.
  Extended x[MaxTaons], y[MaxTaons], z[MaxTaons];
  int m = 0;
  const int last = LastSlot(g);
  for (int k = 1; k <= last; ++k) {
    if (!g.TaonPresent[k]) continue;
    x[m] = g.X[k];
    y[m] = g.Y[k];
    z[m] = g.Z[k];
    ++m;
  }
  if (m < 2) return NAN;
  bool found = false;
  Extended smallest = NAN;
  for (int a = 0; a < m; ++a) {
    for (int b = a + 1; b < m; ++b) {
      const Extended dx = x[a] - x[b], dy = y[a] - y[b], dz = z[a] - z[b];
      const Extended squared = dx * dx + dy * dy + dz * dz;
      // Quiet comparisons: a NaN square gives way to any comparable one.
      if (!found || std::isless(squared, smallest)) {
        // Until a comparable square turns up, each one replaces the last: NaN followed by 4 leaves
        // 4. After that isless rejects NaN, so the result is NaN only if every square was.
        if (!std::isnan(squared)) found = true;
        smallest = squared;
      }
    }
  }
  return sqrtl(smallest);
}

DistanceBounds ClosestDistanceBounds(const Global& g) {
  const FloatFaultGuard guard;
  DistanceBounds bounds;
  double x[MaxTaons], y[MaxTaons], z[MaxTaons];
  int m = 0;
  Extended largest = 0;
  const int last = LastSlot(g);
  for (int k = 1; k <= last; ++k) {
    if (!g.TaonPresent[k]) continue;
    for (const Extended c : {g.X[k], g.Y[k], g.Z[k]}) {
      if (!std::isfinite(c)) return bounds;
      largest = fmaxl(largest, fabsl(c));
    }
    x[m] = static_cast<double>(g.X[k]);
    y[m] = static_cast<double>(g.Y[k]);
    z[m] = static_cast<double>(g.Z[k]);
    ++m;
  }
  constexpr Extended kLimit = 0x1p100L;
  // Only the largest magnitude is tested: a tiny coordinate beside a large one may underflow when
  // squared, but the margin below scales with the largest. All coordinates zero is let through and
  // gives [0, 0].
  if (m < 2 || largest >= kLimit || (largest != 0 && largest <= 1 / kLimit)) return bounds;
  double smallest = INFINITY;
  for (int a = 0; a < m; ++a) {
    // Against every later taon: one loop the compiler runs several pairs at a time.
    double best = INFINITY;
    for (int b = a + 1; b < m; ++b) {
      const double dx = x[a] - x[b], dy = y[a] - y[b], dz = z[a] - z[b];
      const double squared = dx * dx + dy * dy + dz * dz;
      best = squared < best ? squared : best;
    }
    smallest = best < smallest ? best : smallest;
  }
  const Extended r = std::sqrt(smallest);
  constexpr Extended kWidth = 0x1p-48L;
  // The margin includes the largest coordinate because rounding positions to double can swallow a
  // small distance: two taons that round to the same point give r = 0, low 0 and high 2^-48 of the
  // largest coordinate.
  bounds.low = fmaxl(0, r - kWidth * (r + largest));
  bounds.high = r + kWidth * (r + largest);
  return bounds;
}

}  // namespace orb
