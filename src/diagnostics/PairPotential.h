#pragma once

#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

// The potential energy of one pair under the pair law. Every term of the law
// is S × A × d/r × (a derivative with respect to r) of a function of r alone,
// so a pair whose two groups hold the same parameters has a potential V(r)
// with force on k = −V'(r) × d/r, d = position of k minus that of j. The
// derivations are in docs/diagnostics.md.
namespace orb {

// S = PairSign(k, j) × ScopeSign(): the pair factor of taons k and j.
int PairFactor(int k, int j, const LawSettings& s);

// V(r) of a pair with pair factor S whose taons' groups both hold p, under the
// selected formula, "PES" switches and display mode:
//   "E":   V = −S A exp(−B/r)
//   "PE":  V = S A r^(B/r)
//   "PES": V = −S A Φ(r), Φ the sum of the summands in use of
//          ScopeSign s^(−s^19) − 1.25e−12 q^(75/q)   (s = 4.725 r, q = 0.09 r)
//          −W(B)  and  −W(C) − W(D) − W(F)           (W(P) = u^(10 (2.5 − u^20) / u), u = 1.029 r / P)
// Non-finite inputs and overflow give non-finite values, as the arithmetic
// does; run it under a FloatFaultGuard to keep the caller's flags.
Extended PairPotential(const LawSettings& s, const GroupParameters& p, int S, Extended r);

}  // namespace orb
