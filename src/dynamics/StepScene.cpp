#include "dynamics/StepScene.h"

#include <cmath>

#include "dynamics/FloatFaultGuard.h"

namespace orb {

Extended DampingFactor(const LawSettings& s) { return s.Cool ? 0.99L : 1; }

StepResult StepScene(Stepper& engine, Global& g, const LawSettings& s) {
  const FloatFaultGuard guard;
  const int n = g.TaonCount < MaxTaons ? g.TaonCount : MaxTaons;

  // All forces at the positions of the start of the step, as ForceX, ForceY
  // and ForceZ give them.
  TaonArray<Extended> fx, fy, fz;
  const int workerFlags = engine.ComputeForces(g, s, fx, fy, fz);

  // The integration pass works on copies, so that a fault anywhere in the
  // step leaves the scene exactly as it was.
  TaonArray<Extended> xNext = g.XNext, yNext = g.YNext, zNext = g.ZNext;
  TaonArray<Extended> uNext = g.UNext, vNext = g.VNext, wNext = g.WNext;
  for (int k = 1; k <= n; ++k) {
    if (!g.TaonPresent[k]) continue;
    uNext[k] = DampingFactor(s) * (uNext[k] + fx[k] * g.Dt);
    xNext[k] = xNext[k] + uNext[k] * g.Dt;
    vNext[k] = DampingFactor(s) * (vNext[k] + fy[k] * g.Dt);
    yNext[k] = yNext[k] + vNext[k] * g.Dt;
    wNext[k] = DampingFactor(s) * (wNext[k] + fz[k] * g.Dt);
    zNext[k] = zNext[k] + wNext[k] * g.Dt;
  }

  // A quiet NaN among the inputs raises no flag, so the values themselves are
  // checked too: a step never publishes a NaN or an infinity. Branching on
  // every value first also keeps their arithmetic ahead of the flag test.
  for (int k = 1; k <= n; ++k) {
    if (!g.TaonPresent[k]) continue;
    if (!std::isfinite(xNext[k]) || !std::isfinite(yNext[k]) || !std::isfinite(zNext[k]) ||
        !std::isfinite(uNext[k]) || !std::isfinite(vNext[k]) || !std::isfinite(wNext[k]))
      return StepResult::FloatFault;
  }
  if (workerFlags != 0 || FloatFaultGuard::Faulted()) return StepResult::FloatFault;

  for (int k = 1; k <= n; ++k) {
    if (!g.TaonPresent[k]) continue;
    g.XNext[k] = xNext[k]; g.YNext[k] = yNext[k]; g.ZNext[k] = zNext[k];
    g.UNext[k] = uNext[k]; g.VNext[k] = vNext[k]; g.WNext[k] = wNext[k];
    g.X[k] = g.XNext[k]; g.U[k] = g.UNext[k];
    g.Y[k] = g.YNext[k]; g.V[k] = g.VNext[k];
    g.Z[k] = g.ZNext[k]; g.W[k] = g.WNext[k];
    g.PlotX[k] = g.XNext[k]; g.PlotY[k] = g.YNext[k]; g.PlotZ[k] = g.ZNext[k];
  }
  return StepResult::Ok;
}

}  // namespace orb
