/*
 * Reads and writes the law parameters by group and sets the state's start-up values. The group
 * functions go through the LawParameters table, so both use the same order of members.
 */
#include "model/Global.h"

#include "model/LawParameters.h"

namespace orb {

namespace {

// Groups other than 1 and 2 are group 3.
int KnownGroup(int group) { return group == 1 || group == 2 ? group : 3; }

}  // namespace

// An unknown group is read as group 3: group 0 gives table entries 10 to 14, A3 to F3.
GroupParameters ParametersOfGroup(const Global& g, int group) {
  GroupParameters p{};
  for (std::size_t j = 0; j < GroupParameterCount; ++j)
    p.*GroupParameterMembers[j] = g.*GroupParameter(KnownGroup(group), j).member;
  return p;
}

void SetParametersOfGroup(Global& g, int group, const GroupParameters& p) {
  for (std::size_t j = 0; j < GroupParameterCount; ++j)
    g.*GroupParameter(KnownGroup(group), j).member = p.*GroupParameterMembers[j];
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

void ApplyFinalDefaults(Global& g) {
  g.PanStep = 5;
  g.ZoomStep = 3;
  g.AngleStep = 0.01L;
}

Global OpenedSceneState() {
  // In the order of the window's creation.
  Global g;
  ApplyStartDefaults(g);
  // Overrides the 1 that ApplyStartDefaults has just stored, so it has to follow that call.
  g.SpiralMode = 0;
  ApplyFinalDefaults(g);
  g.Stopped = 1;
  return g;
}

}  // namespace orb
