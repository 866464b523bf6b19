#include "dynamics/PairLaw.h"

#include <cmath>

#include "dynamics/LawConstants.h"
#include "dynamics/PairTerms.h"

namespace orb {

namespace {

// One component (0 = x, 1 = y, 2 = z) of the force on taon k, partners in
// ascending order.
Extended ForceOn(const Global& g, const LawSettings& s, int k, int axis) {
  const int n = g.TaonCount;
  const int last = n < MaxTaons ? n : MaxTaons;
  bool used[4] = {};
  for (int j = 1; j <= last; ++j)
    if (g.TaonPresent[j] && j != k) used[GroupOf(j, n)] = true;
  detail::LawConstants c;
  detail::FormLawConstants(g, s, used, c);

  Extended sum = 0;
  for (int j = 1; j <= last; ++j) {
    if (!g.TaonPresent[j] || j == k) continue;
    const Extended S = PairSign(k, j, s) * ScopeSign(s);
    detail::PairValues pv(g.X[k] - g.X[j], g.Y[k] - g.Y[j], g.Z[k] - g.Z[j], S, axis, axis);
    if (c.withT1) pv.T1 = detail::CoreTerm(c, pv.r);
    Extended terms[3] = {};
    detail::DirectionTerms(c, c.group[GroupOf(j, n)], pv, terms, axis, axis);
    sum = detail::Accumulate(c.formula, sum, terms[axis]);
  }
  return sum;
}

}  // namespace

Extended Power(Extended base, Extended exponent) { return expl(exponent * logl(base)); }

Extended ForceX(const Global& g, const LawSettings& s, int k) { return ForceOn(g, s, k, 0); }
Extended ForceY(const Global& g, const LawSettings& s, int k) { return ForceOn(g, s, k, 1); }
Extended ForceZ(const Global& g, const LawSettings& s, int k) { return ForceOn(g, s, k, 2); }

}  // namespace orb
