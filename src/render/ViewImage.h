#pragma once

#include <QFont>
#include <QImage>

#include "model/Global.h"
#include "model/LawSettings.h"
#include "render/ImageCanvas.h"
#include "view/Canvas.h"

namespace orb {

class TrailHistory;

// How the taons are drawn besides the state's own view variables.
struct TaonLook {
  DisplayMode mode = DisplayMode::Gravoscope;
  int pointSize = 2;
  // When given, the trails are recorded and drawn beneath the squares.
  TrailHistory* trails = nullptr;
};

// The drawings of the view into an image, the same for the window and for
// pictures without one. `dirt` follows what is lit, so that the next
// clearing touches only that; `font` is the labels' (LabelFont).

// The taons of g (DrawTaons, or DrawTaonsWithTrails when the look has trails).
void DrawTaonsImage(Global& g, QImage& image, ImageDirt& dirt, const QFont& font, const DrawingArea& area,
                    const TaonLook& look);
// The wireframe figure, turned by the spin angles (DrawSpiral).
void DrawSpiralImage(Global& g, QImage& image, ImageDirt& dirt, const QFont& font, const DrawingArea& area);

}  // namespace orb
