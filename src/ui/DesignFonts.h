#pragma once

#include <QColor>
#include <QFont>

#include "view/Canvas.h"

namespace orb {

// The font families the window was designed with, mapped to installed ones.
enum class DesignFace {
  MsSansSerif,    // a sans font (the window's font)
  MsSerif,        // a serif font
  TimesNewRoman,  // a serif font
  Arial,          // a sans font
  Arrows,         // a sans font with the arrow symbols of the view buttons
};

// The nearest installed font for the face at the given pixel height.
QFont DesignFont(DesignFace face, int pixelSize, bool bold = false);

// The window's font: the sans font at 8 points (11 pixels).
QFont WindowFont();

// The QColor of an RGB colour.
inline QColor ToQColor(Rgb c) { return QColor::fromRgb(static_cast<QRgb>(c) | 0xFF000000u); }

}  // namespace orb
