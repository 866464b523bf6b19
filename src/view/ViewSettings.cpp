/*
 * Copies the view out of the state and back; mode and pointSize come from the caller and never
 * enter the state.
 */
#include "view/ViewSettings.h"

namespace orb {

ViewSettings ViewSettingsOf(const Global& g, DisplayMode mode, int pointSize) {
  ViewSettings v;
  v.theta = g.ViewTheta;
  v.psi = g.ViewPsi;
  v.phi = g.ViewPhi;
  v.scale = g.Scale;
  v.panX = g.PanX;
  v.panY = g.PanY;
  v.showNumbers = g.ShowNumbers != 0;
  v.mode = mode;
  v.pointSize = pointSize;
  return v;
}

void ApplyViewSettings(const ViewSettings& view, Global& g) {
  g.ViewTheta = view.theta;
  g.ViewPsi = view.psi;
  g.ViewPhi = view.phi;
  // A leftover spin would be added to these angles by the next drag.
  g.SpinTheta = g.SpinPsi = g.SpinPhi = 0;
  g.Scale = view.scale;
  g.PanX = view.panX;
  g.PanY = view.panY;
  g.ShowNumbers = view.showNumbers ? 1 : 0;
}

}  // namespace orb
