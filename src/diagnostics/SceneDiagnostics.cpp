/*
 * Sums the figures of a scene in two sweeps over the present taons. The first takes the per-taon
 * sums behind kinetic energy, momentum and centre; the second visits each unordered pair once for
 * the potential and the closest distance. Between them the groups are compared with each other, so
 * the pair loop only looks up whether two groups share one potential. The total and then the
 * finite check come last, since they read the finished sums.
 */
#include "diagnostics/SceneDiagnostics.h"

#include <cmath>

#include "diagnostics/Conservation.h"
#include "diagnostics/PairPotential.h"
#include "dynamics/FloatFaultGuard.h"

namespace orb {

namespace {

bool AllFinite(const SceneDiagnostics& d) {
  bool finite = std::isfinite(d.kinetic) && std::isfinite(d.potential) && std::isfinite(d.total) &&
                std::isfinite(d.closest.distance);
  for (int a = 0; a < 3; ++a) finite = finite && std::isfinite(d.momentum[a]) && std::isfinite(d.centre[a]);
  return finite;
}

}  // namespace

SceneDiagnostics DiagnoseScene(const Global& g, const LawSettings& s) {
  const FloatFaultGuard guard;
  SceneDiagnostics d;
  const ConservationVerdict verdict = CheckConservation(g, s);
  d.conserving = verdict.conserving;
  d.reason = verdict.reason;

  const int n = g.TaonCount;
  // Indices stop at MaxTaons even when TaonCount is larger, while GroupOf below still gets the
  // full count n.
  const int last = n < MaxTaons ? n : MaxTaons;
  for (int k = 1; k <= last; ++k) {
    if (!g.TaonPresent[k]) continue;
    ++d.presentTaons;
    d.kinetic = d.kinetic + 0.5L * ((g.U[k] * g.U[k] + g.V[k] * g.V[k]) + g.W[k] * g.W[k]);
    d.momentum = {d.momentum[0] + g.U[k], d.momentum[1] + g.V[k], d.momentum[2] + g.W[k]};
    d.centre = {d.centre[0] + g.X[k], d.centre[1] + g.Y[k], d.centre[2] + g.Z[k]};
  }
  if (d.presentTaons > 0)
    for (Extended& c : d.centre) c = c / d.presentTaons;

  GroupParameters p[4];
  for (int group = 1; group <= 3; ++group) p[group] = ParametersOfGroup(g, group);
  // Only the parameters the law reads count here: groups that differ in another one still share a
  // potential.
  const unsigned read = ParametersReadByLaw(s);
  bool alike[4][4];
  for (int a = 1; a <= 3; ++a)
    for (int b = 1; b <= 3; ++b) alike[a][b] = a == b || SameParameters(p[a], p[b], read);

  for (int k = 1; k <= last; ++k) {
    if (!g.TaonPresent[k]) continue;
    // Starting at k + 1 takes each pair once and keeps closest.k below closest.j.
    for (int j = k + 1; j <= last; ++j) {
      if (!g.TaonPresent[j]) continue;
      const Extended dx = g.X[k] - g.X[j], dy = g.Y[k] - g.Y[j], dz = g.Z[k] - g.Z[j];
      const Extended r = sqrtl(dx * dx + dy * dy + dz * dz);
      ++d.presentPairs;
      if (r == 0) ++d.coincidentPairs;
      // The first pair in order stands until a smaller distance comes; a NaN
      // distance gives way to any comparable one (quiet comparisons: a NaN
      // is a figure here, not a fault).
      if (d.closest.k == 0 || std::isless(r, d.closest.distance) ||
          (std::isnan(d.closest.distance) && !std::isnan(r)))
        d.closest = {k, j, r};

      const int S = PairFactor(k, j, s);
      const int gk = GroupOf(k, n), gj = GroupOf(j, n);
      Extended V;
      if (alike[gk][gj]) {
        V = PairPotential(s, p[gj], S, r);
      } else {
        // Halves first, so that two large finite values cannot overflow.
        V = 0.5L * PairPotential(s, p[gj], S, r) + 0.5L * PairPotential(s, p[gk], S, r);
      }
      d.potential = d.potential + V;
    }
  }
  d.total = d.kinetic + d.potential;
  d.finite = AllFinite(d);
  return d;
}

// Dividing by the magnitude keeps the sign of the change when the energy is negative: from −10 to
// −9 gives (−9 + 10) / 10 = 0.1, a rise.
Extended RelativeEnergyDrift(Extended total, Extended reference) {
  const FloatFaultGuard guard;
  if (reference == 0) return total - reference;
  return (total - reference) / fabsl(reference);
}

Extended MomentumChange(const std::array<Extended, 3>& p, const std::array<Extended, 3>& reference) {
  const FloatFaultGuard guard;
  // hypot, since the squares of a large but finite change could overflow.
  return std::hypot(p[0] - reference[0], p[1] - reference[1], p[2] - reference[2]);
}

}  // namespace orb
