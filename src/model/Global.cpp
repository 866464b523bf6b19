/*
 * Maps a group number to its five named fields in the state, keeps a slot's companion arrays in
 * step, and sets start-up values in two stages.
 */
#include "model/Global.h"

namespace orb {

GroupParameters ParametersOfGroup(const Global& g, int group) {
  // Any number other than 1 or 2 means group 3, here and in the setter, so both address the same
  // fields.
  switch (group) {
    case 1: return {g.A1, g.B1, g.C1, g.D1, g.F1};
    case 2: return {g.A2, g.B2, g.C2, g.D2, g.F2};
    default: return {g.A3, g.B3, g.C3, g.D3, g.F3};
  }
}

void SetParametersOfGroup(Global& g, int group, const GroupParameters& p) {
  switch (group) {
    case 1: g.A1 = p.A; g.B1 = p.B; g.C1 = p.C; g.D1 = p.D; g.F1 = p.F; break;
    case 2: g.A2 = p.A; g.B2 = p.B; g.C2 = p.C; g.D2 = p.D; g.F2 = p.F; break;
    default: g.A3 = p.A; g.B3 = p.B; g.C3 = p.C; g.D3 = p.D; g.F3 = p.F; break;
  }
}

void AlignCompanions(Global& g, int k) {
  g.XNext[k] = g.X[k];
  g.YNext[k] = g.Y[k];
  g.ZNext[k] = g.Z[k];
  g.UNext[k] = g.U[k];
  g.VNext[k] = g.V[k];
  g.WNext[k] = g.W[k];
  g.PlotX[k] = g.X[k];
  g.PlotY[k] = g.Y[k];
  g.PlotZ[k] = g.Z[k];
}

void ApplyStartDefaults(Global& g) {
  g.Scale = 120;
  g.SpinTheta = g.SpinPsi = g.SpinPhi = 0;
  g.SpiralMode = 1;
  g.TaonCount = MaxTaons;
  g.FigureKind = 1;
}

// Writes only the three step sizes, so whatever was set since ApplyStartDefaults survives.
void ApplyFinalDefaults(Global& g) {
  g.PanStep = 5;
  g.ZoomStep = 3;
  g.AngleStep = 0.01L;
}

}  // namespace orb
