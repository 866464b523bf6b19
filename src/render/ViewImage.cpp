/*
 * Wraps the caller's image in a canvas for a single drawing and picks the drawing routine; image
 * and dirt belong to the caller, so the record of lit pixels carries over to the next drawing.
 */
#include "render/ViewImage.h"

#include "figures/SpiralView.h"
#include "view/TaonRendering.h"

namespace orb {

void DrawTaonsImage(Global& g, QImage& image, ImageDirt& dirt, const QFont& font, const DrawingArea& area,
                    const TaonLook& look) {
  QImageCanvas canvas(image, dirt, font);
  if (look.trails)
    DrawTaonsWithTrails(g, canvas, area, look.mode, *look.trails, look.pointSize);
  else
    DrawTaons(g, canvas, area, look.mode, look.pointSize);
}

void DrawSpiralImage(Global& g, QImage& image, ImageDirt& dirt, const QFont& font, const DrawingArea& area) {
  QImageCanvas canvas(image, dirt, font);
  DrawSpiral(g, canvas, area);
}

}  // namespace orb
