/*
 * Turns a design face into a QFont holding a list of families that Qt tries in order; the style
 * hint guides the choice when none of them is installed.
 */
#include "ui/DesignFonts.h"

#include <QStringList>

namespace orb {

QFont DesignFont(DesignFace face, int pixelSize, bool bold) {
  QFont font;
  switch (face) {
    case DesignFace::MsSansSerif:
    case DesignFace::Arial:
      // Liberation Sans has Arial's metrics, the closest to the design's widths.
      font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                        QStringLiteral("DejaVu Sans")});
      font.setStyleHint(QFont::SansSerif);
      break;
    case DesignFace::MsSerif:
    case DesignFace::TimesNewRoman:
      font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"),
                        QStringLiteral("Times"), QStringLiteral("DejaVu Serif")});
      font.setStyleHint(QFont::Serif);
      break;
    case DesignFace::Arrows:
      font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
      font.setStyleHint(QFont::SansSerif);
      break;
  }
  // A size in pixels does not grow with the screen's DPI, unlike one in points.
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// At 96 DPI, 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
QFont WindowFont() { return DesignFont(DesignFace::MsSansSerif, 11); }

}  // namespace orb
