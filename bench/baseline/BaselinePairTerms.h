#pragma once

// Frozen copy of src/dynamics/PairTerms.h as the step was before the speed work
// (commit 2e45940), measured as StepSceneBaseline. Not to be changed.

#include <cmath>

#include "baseline/BaselineLawConstants.h"

// The pair law evaluated once per pair visit. Every value is the very
// operation of the written law on the very same operands, formed once where
// the law forms it several times (ln u, u^20, r^-2, T1, the quotients); the
// order of every product and sum is the law's. The only work left out is a
// term that is provably an exact zero times a finite value (see ShellVanishes
// and the core term). Such a term makes a zero, of either sign, of everything
// it enters, and a force sum does not change when a zero of either sign is
// added: it starts at +0 and, rounding to nearest, can never become -0. The
// mirrored direction of a pair (the other taon's terms, the same terms
// negated) differs from the law's own only in the sign of a zero likewise.
namespace orb::baseline {

// A shell term far from its shell: with u = kappa r in [1e-1000, 0.008] the
// exponent G ln u ~ 25 ln(u) / u is below -15000, with u in [1.6, 1e50] it is
// ~ -10 u^19 ln u, below -35000; exp of anything below -11400 is exactly +0.
// Within these bounds (and r, kappa within [1e-1000, 1e1000]) every skipped
// operation stays below 1e4005 in size: no overflow, no invalid operation.
inline bool ShellVanishes(Extended u) {
  return (std::isgreaterequal(u, 1e-1000L) && std::islessequal(u, 0.008L)) ||
         (std::isgreaterequal(u, 1.6L) && std::islessequal(u, 1e50L));
}

// The first half of T1, s^(-s^19) (...), is exactly +0 for s in [1.8, 1e200]:
// s^19 ln s > 41000 there, and s^18 stays finite.
inline bool CoreInnerVanishes(Extended s) {
  return std::isgreaterequal(s, 1.8L) && std::islessequal(s, 1e200L);
}

// The second half of T1, q^(75/q) (...), is exactly +0 for q in
// [1e-1000, 0.02]: 75 ln(q) / q < -14000 there, and q^-2 stays finite.
inline bool CoreOuterVanishes(Extended q) {
  return std::isgreaterequal(q, 1e-1000L) && std::islessequal(q, 0.02L);
}

// What one pair shares between its two directions and three components.
class PairValues {
 public:
  // d = (dx, dy, dz) = position of the taon acted on minus that of the other;
  // S the pair factor. Forms the pair factor times the unit vector for the
  // components first..last (0 = x, 1 = y, 2 = z).
  PairValues(Extended dx, Extended dy, Extended dz, Extended S, int first = 0, int last = 2)
      : r(sqrtl(dx * dx + dy * dy + dz * dz)),
        rModerate(std::isgreaterequal(r, 1e-1000L) && std::islessequal(r, 1e1000L)) {
    const Extended d[3] = {dx, dy, dz};
    for (int a = first; a <= last; ++a) q[a] = S * d[a] / r;
  }

  Extended LnR() {
    if (!haveLnR_) {
      lnR_ = logl(r);
      haveLnR_ = true;
    }
    return lnR_;
  }

  // Power(r, -2).
  Extended RMinus2() {
    if (!haveRMinus2_) {
      rMinus2_ = expl(-2 * LnR());
      haveRMinus2_ = true;
    }
    return rMinus2_;
  }

  const Extended r;
  const bool rModerate;  // r within [1e-1000, 1e1000]
  Extended q[3] = {};    // S * d / r per component
  Extended T1 = 0;

 private:
  Extended lnR_ = 0, rMinus2_ = 0;
  bool haveLnR_ = false, haveRMinus2_ = false;
};

// T1 = ScopeSign d/dr[s^(-s^19)] - 1.25e-12 d/dr[q^(75/q)], s = 4.725 r, q = 0.09 r.
inline Extended CoreTerm(const LawConstants& c, Extended r) {
  const Extended s = 4.725L * r;
  const Extended q = 0.09L * r;
  Extended inner = 0;
  if (!CoreInnerVanishes(s)) {
    const Extended lns = logl(s);
    const Extended s19 = expl(19 * lns);
    inner = expl(-s19 * lns) * ((19 * lns + 1) * (c.coreScale * expl(18 * lns)));
  }
  Extended outer = 0;
  if (!CoreOuterVanishes(q)) {
    const Extended lnq = logl(q);
    outer = expl(expl(-1 * lnq) * 75 * lnq) * ((1 - lnq) * (expl(-2 * lnq) * c.K));
  }
  return inner - outer;
}

// Power(u, G(P)) and M(P) of one shell; false when the shell term is provably
// an exact zero (nothing is computed then).
inline bool ShellParts(const ShellConstants& sc, PairValues& pv, Extended& power, Extended& slope) {
  const Extended u = sc.kappa * pv.r;
  if (sc.mayVanish && pv.rModerate && ShellVanishes(u)) return false;
  const Extended lnu = logl(u);
  const Extended rest = 2.5L - expl(20 * lnu);  // 2.5 - u^20
  const Extended G = expl(-1 * logl(sc.tenthKappa * pv.r)) * rest;
  slope = (1 - lnu) * (rest * (pv.RMinus2() * sc.slopeScale)) - lnu * (expl(18 * lnu) * sc.kappa200);
  power = expl(G * lnu);
  return true;
}

inline Extended Shell(const ShellConstants& sc, PairValues& pv) {
  Extended power, slope;
  return ShellParts(sc, pv, power, slope) ? power * slope : 0;
}

// (T1 + T2) + T3 of "PES" for the exerting group p; pv.T1 already formed.
inline Extended ShellBracket(const LawConstants& c, const GroupConstants& p, PairValues& pv) {
  Extended T2 = 0;
  if (c.withT2) {
    Extended power, slope;
    if (ShellParts(p.shell[ShaperB], pv, power, slope)) T2 = power * (-slope);
  }
  Extended T3 = 0;
  if (c.withT3)
    T3 = ((-Shell(p.shell[ShaperC], pv)) - Shell(p.shell[ShaperD], pv)) - Shell(p.shell[ShaperF], pv);
  return (pv.T1 + T2) + T3;
}

// The three terms that the exerting group p adds to the force sums of the
// taon acted on (the law adds them under "E" and "PES", subtracts them under
// "PE"), for the components first..last. Negating q gives the other
// direction's terms exactly negated.
inline void DirectionTerms(const LawConstants& c, const GroupConstants& p, PairValues& pv, Extended out[3],
                           int first = 0, int last = 2) {
  switch (c.formula) {
    case Formula::E: {
      const Extended e = expl(p.minusB / pv.r);
      const Extended r2 = pv.RMinus2();
      for (int a = first; a <= last; ++a) out[a] = e * (pv.q[a] * r2 * p.A * p.B);
      break;
    }
    case Formula::PE: {
      const Extended lnr = pv.LnR();
      const Extended rise = expl(p.B / pv.r * lnr);  // Power(r, B / r)
      const Extended fall = 1 - lnr;
      const Extended r2 = pv.RMinus2();
      for (int a = first; a <= last; ++a) out[a] = fall * (rise * (pv.q[a] * r2 * p.A * p.B));
      break;
    }
    case Formula::PES: {
      const Extended bracket = ShellBracket(c, p, pv);
      for (int a = first; a <= last; ++a) out[a] = pv.q[a] * p.A * bracket;
      break;
    }
  }
}

// Adds term to a force sum the way the selected formula does.
inline Extended Accumulate(Formula formula, Extended sum, Extended term) {
  return formula == Formula::PE ? sum - term : sum + term;
}

}  // namespace orb::baseline
