#include "diagnostics/PairPotential.h"

#include <cmath>

#include "dynamics/PairLaw.h"

namespace orb {

namespace {

// W(P) = u^G with G = 10 (2.5 − u^20) / u, formed as the law forms the
// exponent of its shell term, so that Shell(P) = W'(r) term for term.
Extended ShellBump(Extended P, Extended r) {
  const Extended kappa = 1.029L / P;
  const Extended u = kappa * r;
  // Far from the shell u^G is an exact +0: with u in [1e-1000, 0.008],
  // G ln u ~ 25 ln(u) / u < −15000; with u in [1.6, 1e50] it is
  // ~ −10 u^19 ln u < −35000; exp of anything below −11400 is +0. The bounds
  // on kappa and r keep 0.1 kappa r within rounding of 0.1 u.
  const bool moderate = std::isgreaterequal(kappa, 1e-1000L) && std::islessequal(kappa, 1e1000L) &&
                        std::isgreaterequal(r, 1e-1000L) && std::islessequal(r, 1e1000L);
  if (moderate && ((std::isgreaterequal(u, 1e-1000L) && std::islessequal(u, 0.008L)) ||
                   (std::isgreaterequal(u, 1.6L) && std::islessequal(u, 1e50L))))
    return 0;
  const Extended G = Power(0.1L * kappa * r, -1) * (2.5L - Power(u, 20));
  return Power(u, G);
}

// The potential of T1: ScopeSign s^(−s^19) − K' q^(75/q). The law's second
// half is K q^-2 (1 − ln q) q^(75/q) with K = 10^-14 · 125 · 0.09 · 75, and
// d/dr q^(75/q) = 0.09 · 75 · q^-2 (1 − ln q) q^(75/q), so K' = 10^-14 · 125.
Extended CoreBump(const LawSettings& s, Extended r) {
  const Extended sv = 4.725L * r;
  const Extended q = 0.09L * r;
  // s^(−s^19) is an exact +0 for s in [1.8, 1e200]: s^19 ln s > 41000 there.
  Extended inner = 0;
  if (!(std::isgreaterequal(sv, 1.8L) && std::islessequal(sv, 1e200L)))
    inner = ScopeSign(s) * Power(sv, -Power(sv, 19));
  // q^(75/q) is an exact +0 for q in [1e-1000, 0.02]: 75 ln(q) / q < −14000.
  Extended outer = 0;
  if (!(std::isgreaterequal(q, 1e-1000L) && std::islessequal(q, 0.02L))) {
    const Extended KPrime = Power(10, -14) * 125;
    outer = KPrime * Power(q, Power(q, -1) * 75);
  }
  return inner - outer;
}

// Φ(r) of "PES": the summands in use, each replaced by its potential.
Extended SummedBumps(const LawSettings& s, const GroupParameters& p, Extended r) {
  Extended T1 = 0, T2 = 0, T3 = 0;
  if (!s.LeaveOutT1) T1 = CoreBump(s, r);
  if (!s.LeaveOutT2) T2 = -ShellBump(p.B, r);
  if (!s.LeaveOutT3) T3 = ((-ShellBump(p.C, r)) - ShellBump(p.D, r)) - ShellBump(p.F, r);
  return (T1 + T2) + T3;
}

}  // namespace

int PairFactor(int k, int j, const LawSettings& s) { return PairSign(k, j, s) * ScopeSign(s); }

Extended PairPotential(const LawSettings& s, const GroupParameters& p, int S, Extended r) {
  switch (s.formula) {
    case Formula::E:
      // The term S A B r^-2 exp(−B/r) d/r is S A (exp(−B/r))' d/r.
      return -S * p.A * expl(-p.B / r);
    case Formula::PE:
      // The law subtracts S A B r^-2 (1 − ln r) r^(B/r) d/r, which is
      // S A (r^(B/r))' d/r.
      return S * p.A * Power(r, p.B / r);
    case Formula::PES:
      return -S * p.A * SummedBumps(s, p, r);
  }
  return 0;
}

}  // namespace orb
