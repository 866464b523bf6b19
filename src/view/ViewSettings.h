#pragma once

#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb {

// How a picture of the taons looks at them, apart from its size: the view
// angles, the zoom (Scale), the pan, the labels, the colouring and the size
// of a taon's square. Value-initialised it is the window's start view:
// angles 0, Scale 120, no pan, no numbers, Gravoscope colours, 2 x 2 squares.
struct ViewSettings {
  Extended theta = 0, psi = 0, phi = 0;  // ViewTheta, ViewPsi, ViewPhi
  Extended scale = 120;
  Extended panX = 0, panY = 0;
  bool showNumbers = false;
  DisplayMode mode = DisplayMode::Gravoscope;
  int pointSize = DefaultPointSize;

  static constexpr int DefaultPointSize = 2;
  static constexpr int MaxPointSize = 6;
};

// The view the state is drawn in, with the colouring and square size given.
ViewSettings ViewSettingsOf(const Global& g, DisplayMode mode, int pointSize = ViewSettings::DefaultPointSize);

// Puts the view into the state's view variables (angles, Scale, pan,
// ShowNumbers); the spin angles become 0.
void ApplyViewSettings(const ViewSettings& view, Global& g);

}  // namespace orb
