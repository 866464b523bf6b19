#pragma once

#include <QAnyStringView>
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include "view/Canvas.h"

class QLabel;
class QSpinBox;

namespace orb {

// The look the windows were designed with, shared by the main window, the
// editor and the About box: their fonts, the design's colours (the Rgb
// constants of view/Canvas.h) on Qt widgets, and the placing of a control
// at its design position.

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

// The main window's and the About box's font: the sans font at 8 points (11 pixels).
QFont WindowFont();

// The editor's font: the classic dialog face at the given point size.
QFont DialogFont(int points = 8, bool bold = false);

// A spin box of the later dialogs: its object name, range and first value.
QSpinBox* NamedSpinBox(QWidget* parent, const char* name, int low, int high, int value);

// The QColor of an RGB colour.
inline QColor ToQColor(Rgb c) { return QColor::fromRgb(static_cast<QRgb>(c) | 0xFF000000u); }

// Gives a control its object name and its place and size in its parent.
template <class W>
W* Place(W* widget, QAnyStringView name, int x, int y, int width, int height) {
  widget->setObjectName(name);
  widget->setGeometry(x, y, width, height);
  return widget;
}

// Gives a label its object name, makes it as large as its text and puts its
// top-left corner at (x, y).
QLabel* PlaceLabel(QLabel* label, QAnyStringView name, int x, int y);

// A new label on `parent` in `font` and `colour`, placed as PlaceLabel does.
QLabel* AddLabel(QWidget* parent, QAnyStringView name, const QString& text, int x, int y, const QFont& font,
                 Rgb colour = colour::Black);

// The colour of a control's caption or text, whichever of the window, button
// and field text roles it draws with.
void SetTextColour(QWidget* widget, Rgb colour);

// A text field's background and the colour of its text.
void SetFieldColours(QWidget* field, Rgb background, Rgb text = colour::Black);

}  // namespace orb
