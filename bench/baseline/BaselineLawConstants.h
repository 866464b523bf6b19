#pragma once

// Frozen copy of src/dynamics/LawConstants.h as the step was before the speed work
// (commit 2e45940), measured as StepSceneBaseline. Not to be changed.

#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb::baseline {

// The shell parameters B, C, D, F in the order of GroupConstants::shell.
enum Shaper { ShaperB, ShaperC, ShaperD, ShaperF, ShaperCount };

// What a shell term needs of its parameter P, formed once per step.
struct ShellConstants {
  Extended kappa;       // 1.029 / P
  Extended tenthKappa;  // 0.1 * kappa
  Extended slopeScale;  // Power(0.1 * kappa, -1)
  Extended kappa200;    // kappa * 200
  // kappa within [1e-1000, 1e1000]: far from the shell the term is then
  // provably an exact zero times a finite value (see ShellVanishes).
  bool mayVanish;
};

// The parameters of one exerting group and what the law derives from them.
struct GroupConstants {
  Extended A, B;
  Extended minusB;                     // -B, for exp(-B / r)
  ShellConstants shell[ShaperCount];   // formed only for "PES" and its summands in use
};

// Everything of the law that depends on the settings and the parameters
// alone, hoisted out of the pair loop.
struct LawConstants {
  Formula formula;
  bool withT1, withT2, withT3;  // "PES" summands in use
  Extended K;                   // Power(10, -14) * 125 * 0.09 * 75
  Extended coreScale;           // -ScopeSign() * 4.725
  GroupConstants group[4];      // index 1..3
  // alike[a][b]: groups a and b hold the same parameter bits, so the force
  // that a taon of a exerts on one of b mirrors the force back.
  bool alike[4][4];
};

// Forms the constants of the groups marked in used[1..3] (a group used as the
// exerting group of some visited pair) and nothing else: a quotient 1.029 / P
// that no visited pair needs is never divided, as the law computes them too.
void FormLawConstants(const Global& g, const LawSettings& s, const bool used[4], LawConstants& c);

}  // namespace orb::baseline
