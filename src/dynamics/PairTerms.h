#pragma once

#include <cmath>

#include "dynamics/LawConstants.h"
#include "dynamics/LawMath.h"

// The pair law evaluated once per pair visit. Every value is the very
// operation of the written law on the very same operands, formed once where
// the law forms it several times (ln u, u^20, r^-2, T1, the quotients); the
// order of every product and sum is the law's. The only work left out is a
// term that is provably an exact zero times a finite value (see ShellVanishes
// and the core term). Such a term makes a zero, of either sign, of everything
// it enters, and a force sum does not change when a zero of either sign is
// added: it starts at +0 and, rounding to nearest, can never become -0.
//
// The pair factor S is +1 or -1, so S d is d or -d exactly, and every later
// operation on it is a product or a quotient, which rounds to nearest the same
// way on both sides of zero: a term with S = -1 is exactly the negated term
// with S = +1. The terms here are therefore formed with d / r alone, and the
// sign is applied where the term enters its sum: adding a negated term is
// subtracting the term (x - y is x + (-y) by definition, zeros included). The
// other direction of a pair has d negated and the same S, so its terms are
// the same formulas with the other taon's parameters, negated; with equal
// parameters they are the very same terms, negated. (A coordinate difference
// of zero is +0 both ways rather than negated, so such a term may differ from
// the law's own in the sign of a zero, which leaves every sum as it is; a NaN
// may come out with the other sign, and a step never publishes one.)
namespace orb::detail {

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

// The distance of a pair, d = (dx, dy, dz) the difference of its positions.
inline Extended Distance(Extended dx, Extended dy, Extended dz) { return sqrtl(dx * dx + dy * dy + dz * dz); }

// What one pair shares between its two directions and three components
// beyond d / r, formed the first time a term asks.
class PairValues {
 public:
  explicit PairValues(Extended distance) : r(distance) {}

  Extended LnR() {
    if (!haveLnR_) {
      lnR_ = Ln(r);
      haveLnR_ = true;
    }
    return lnR_;
  }

  // Power(r, -2).
  Extended RMinus2() {
    if (!haveRMinus2_) {
      rMinus2_ = Exp(-2 * LnR());
      haveRMinus2_ = true;
    }
    return rMinus2_;
  }

  // r within [1e-1000, 1e1000].
  bool RModerate() const { return std::isgreaterequal(r, 1e-1000L) && std::islessequal(r, 1e1000L); }

  const Extended r;
  Extended T1 = 0;

 private:
  Extended lnR_ = 0, rMinus2_ = 0;
  bool haveLnR_ = false, haveRMinus2_ = false;
};

// T1 = ScopeSign d/dr[s^(-s^19)] - 1.25e-12 d/dr[q^(75/q)], s = 4.725 r, q = 0.09 r.
inline Extended CoreTerm(const LawConstants& c, PairValues& pv) {
  const Extended s = 4.725L * pv.r;
  const Extended q = 0.09L * pv.r;
  Extended inner = 0;
  if (!CoreInnerVanishes(s)) {
    const Extended lns = Ln(s);
    const Extended s19 = Exp(19 * lns);
    inner = Exp(-s19 * lns) * ((19 * lns + 1) * (c.coreScale * Exp(18 * lns)));
  }
  Extended outer = 0;
  if (!CoreOuterVanishes(q)) {
    const Extended lnq = Ln(q);
    outer = Exp(Exp(-1 * lnq) * 75 * lnq) * ((1 - lnq) * (Exp(-2 * lnq) * c.K));
  }
  return inner - outer;
}

// Power(u, G(P)) and M(P) of one shell; false when the shell term is provably
// an exact zero (nothing is computed then).
inline bool ShellParts(const ShellConstants& sc, PairValues& pv, bool rModerate, Extended& power, Extended& slope) {
  const Extended u = sc.kappa * pv.r;
  if (sc.mayVanish && rModerate && ShellVanishes(u)) return false;
  const Extended lnu = Ln(u);
  const Extended rest = 2.5L - Exp(20 * lnu);  // 2.5 - u^20
  const Extended G = Exp(-1 * Ln(sc.tenthKappa * pv.r)) * rest;
  slope = (1 - lnu) * (rest * (pv.RMinus2() * sc.slopeScale)) - lnu * (Exp(18 * lnu) * sc.kappa200);
  power = Exp(G * lnu);
  return true;
}

// Shell(P) = Power(u, G(P)) M(P), or an exact zero far from its shell.
inline Extended Shell(const ShellConstants& sc, PairValues& pv, bool rModerate) {
  Extended power, slope;
  return ShellParts(sc, pv, rModerate, power, slope) ? power * slope : 0;
}

// (T1 + T2) + T3 of "PES" for the exerting group p; pv.T1 already formed.
inline Extended ShellBracket(const LawConstants& c, const GroupConstants& p, PairValues& pv) {
  const bool rModerate = pv.RModerate();
  Extended T2 = 0;
  if (c.withT2) {
    Extended power, slope;
    if (ShellParts(p.shell[ShaperB], pv, rModerate, power, slope)) T2 = power * (-slope);
  }
  Extended T3 = 0;
  if (c.withT3)
    T3 = ((-Shell(p.shell[ShaperC], pv, rModerate)) - Shell(p.shell[ShaperD], pv, rModerate)) -
         Shell(p.shell[ShaperF], pv, rModerate);
  return (pv.T1 + T2) + T3;
}

// The factor of the exerting group p's terms that needs the maths library
// beyond r^-2: exp(-B / r) under "E", Power(r, B / r) under "PE", the
// bracket (T1 + T2) + T3 under "PES" (pv.T1 already formed).
template <Formula F>
inline Extended GroupFactor(const LawConstants& c, const GroupConstants& p, PairValues& pv) {
  if constexpr (F == Formula::E) {
    return Exp(p.minusB / pv.r);
  } else if constexpr (F == Formula::PE) {
    return Exp(p.B / pv.r * pv.LnR());
  } else {
    return ShellBracket(c, p, pv);
  }
}

// The term that an exerting group with parameters A and B adds to one
// component of the force sum of the taon acted on for S = +1 (the law adds
// it under "E" and "PES", subtracts it under "PE"), from the group's factor,
// r^-2 and 1 - ln r (the last two unused under "PES") and that component of
// d / r: e (d / r r^-2 A B), (1 - ln r) (rise (d / r r^-2 A B)),
// (d / r A) bracket. The parameters come by value, so that a loop can keep
// them in registers while it stores terms.
template <Formula F>
inline Extended Term(Extended A, Extended B, Extended factor, Extended rMinus2, Extended fall, Extended unit) {
  if constexpr (F == Formula::E) {
    return factor * (unit * rMinus2 * A * B);
  } else if constexpr (F == Formula::PE) {
    return fall * (factor * (unit * rMinus2 * A * B));
  } else {
    return unit * A * factor;
  }
}

// True when the term of a pair with pair factor S enters the sum of the taon
// acted on negated: the law subtracts under "PE", and S = -1 negates.
constexpr bool TermEntersNegated(Formula formula, bool pairFactorNegative) {
  return (formula == Formula::PE) != pairFactorNegative;
}

// sum + term, or sum - term when negated.
inline Extended AddTerm(Extended sum, Extended term, bool negated) { return negated ? sum - term : sum + term; }

}  // namespace orb::detail
