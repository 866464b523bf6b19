/*
 * Computes one component of the force on one taon directly from the state, a pair at a time.
 * ForceX, ForceY and ForceZ differ only in the axis they give ForceOn, which forms the law's
 * constants afresh on each call and then adds the partners' terms.
 */
#include "dynamics/PairLaw.h"

#include <cmath>

#include "dynamics/LawConstants.h"
#include "dynamics/LawMath.h"
#include "dynamics/PairTerms.h"

namespace orb {

namespace {

// The term of one component with d / r = unit, for S = +1.
template <Formula F>
Extended TermOf(const detail::LawConstants& c, const detail::GroupConstants& p, detail::PairValues& pv, Extended unit) {
  const Extended factor = detail::GroupFactor<F>(c, p, pv);
  // Values the formula does not use are passed as zero, which spares their library calls and any
  // flags those would raise.
  const Extended rMinus2 = F == Formula::PES ? 0 : pv.RMinus2();
  const Extended fall = F == Formula::PE ? 1 - pv.LnR() : 0;
  return detail::Term<F>(p.A, p.B, factor, rMinus2, fall, unit);
}

// One component (0 = x, 1 = y, 2 = z) of the force on taon k, partners in
// ascending order.
Extended ForceOn(const Global& g, const LawSettings& s, int k, int axis) {
  const int n = g.TaonCount;
  const int last = n < MaxTaons ? n : MaxTaons;
  // The term on k takes its partner's constants, so k's own group counts only when another present
  // taon belongs to it.
  bool used[4] = {};
  for (int j = 1; j <= last; ++j)
    if (g.TaonPresent[j] && j != k) used[GroupOf(j, n)] = true;
  detail::LawConstants c;
  detail::FormLawConstants(g, s, used, c);

  Extended sum = 0;
  for (int j = 1; j <= last; ++j) {
    if (!g.TaonPresent[j] || j == k) continue;
    const Extended d[3] = {g.X[k] - g.X[j], g.Y[k] - g.Y[j], g.Z[k] - g.Z[j]};
    detail::PairValues pv(detail::Distance(d[0], d[1], d[2]));
    const Extended unit = d[axis] / pv.r;
    if (c.withT1) pv.T1 = detail::CoreTerm(c, pv.r);
    const detail::GroupConstants& p = c.group[GroupOf(j, n)];
    Extended term = 0;
    switch (c.formula) {
      case Formula::E: term = TermOf<Formula::E>(c, p, pv, unit); break;
      case Formula::PE: term = TermOf<Formula::PE>(c, p, pv, unit); break;
      case Formula::PES: term = TermOf<Formula::PES>(c, p, pv, unit); break;
    }
    const bool negated = detail::TermEntersNegated(c.formula, PairSign(k, j, s) * ScopeSign(s) < 0);
    // Rounding depends on the order of the additions, so another partner order could change the
    // last bits.
    sum = detail::AddTerm(sum, term, negated);
  }
  return sum;
}

}  // namespace

// Needs a positive base: Power(-2, 2) is NaN, not 4, because the logarithm is taken first.
Extended Power(Extended base, Extended exponent) { return detail::Exp(exponent * detail::Ln(base)); }

Extended ForceX(const Global& g, const LawSettings& s, int k) { return ForceOn(g, s, k, 0); }
Extended ForceY(const Global& g, const LawSettings& s, int k) { return ForceOn(g, s, k, 1); }
Extended ForceZ(const Global& g, const LawSettings& s, int k) { return ForceOn(g, s, k, 2); }

}  // namespace orb
