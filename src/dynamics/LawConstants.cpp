/*
 * Turns the settings and the three groups' parameters into the constants the pair terms read, so
 * that work common to many pairs is done once. The formula and its switches decide which parts are
 * formed, and FormShell derives those that depend on a single parameter.
 */
#include "dynamics/LawConstants.h"

#include <cmath>

#include "dynamics/LawMath.h"
#include "dynamics/PairLaw.h"

namespace orb::detail {

namespace {

ShellConstants FormShell(Extended P) {
  ShellConstants c;
  c.kappa = 1.029L / P;
  c.tenthKappa = 0.1L * c.kappa;
  c.slopeScale = Exp(-1 * Ln(c.tenthKappa));
  c.kappa200 = c.kappa * 200;
  // The quiet comparisons raise no invalid flag for a NaN, which yields false.
  c.mayVanish = std::isgreaterequal(c.kappa, 1e-1000L) && std::islessequal(c.kappa, 1e1000L);
  return c;
}

}  // namespace

void FormLawConstants(const Global& g, const LawSettings& s, const bool used[4], LawConstants& c) {
  const bool pes = s.formula == Formula::PES;
  c.formula = s.formula;
  c.withT1 = pes && !s.LeaveOutT1;
  c.withT2 = pes && !s.LeaveOutT2;
  c.withT3 = pes && !s.LeaveOutT3;
  c.K = 0;
  c.coreScale = 0;
  const bool anyUsed = used[1] || used[2] || used[3];
  if (c.withT1 && anyUsed) {
    c.K = Power(10, -14) * 125 * 0.09L * 75;
    c.coreScale = -ScopeSign(s) * 4.725L;
  }
  GroupParameters p[4];
  for (int group = 1; group <= 3; ++group) {
    p[group] = ParametersOfGroup(g, group);
    GroupConstants& gc = c.group[group];
    gc = {};
    gc.A = p[group].A;
    gc.B = p[group].B;
    // A group without partners keeps A and B but skips the shells, so a zero parameter there
    // raises no division flag.
    if (!used[group]) continue;
    gc.minusB = -p[group].B;
    if (c.withT2) gc.shell[ShaperB] = FormShell(p[group].B);
    if (c.withT3) {
      gc.shell[ShaperC] = FormShell(p[group].C);
      gc.shell[ShaperD] = FormShell(p[group].D);
      gc.shell[ShaperF] = FormShell(p[group].F);
    }
  }
  for (int a = 1; a <= 3; ++a)
    for (int b = 1; b <= 3; ++b) c.alike[a][b] = a == b || SameBits(p[a], p[b]);
}

}  // namespace orb::detail
