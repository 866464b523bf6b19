/*
 * Turns design faces into QFonts and puts fonts, colours and positions on Qt widgets. AddLabel
 * goes through SetTextColour and PlaceLabel, so a label has its text and font before it is
 * measured. The colour setters change a copy of the widget's palette and write it back, which
 * keeps the roles they don't name.
 */
#include "ui/DesignStyle.h"

#include <QLabel>
#include <QPalette>
#include <QSpinBox>
#include <QStringList>

#include "render/ImageCanvas.h"

namespace orb {

QFont DesignFont(DesignFace face, int pixelSize, bool bold) {
  QFont font;
  switch (face) {
    case DesignFace::MsSansSerif:
    case DesignFace::Arial:
      // Liberation Sans has Arial's metrics, the closest to the design's widths.
      UseDesignSans(font);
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
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// 8 points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
QFont WindowFont() { return DesignFont(DesignFace::MsSansSerif, 11); }

QFont DialogFont(int points, bool bold) {
  QFont font;
  // Where the classic face is missing, a face of the same narrow metrics
  // keeps the captions within the places they were laid out for.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                    QStringLiteral("Liberation Sans")});
  font.setPointSize(points);
  font.setBold(bold);
  return font;
}

QLabel* PlaceLabel(QLabel* label, QAnyStringView name, int x, int y) {
  label->setObjectName(name);
  // Measures the text and font the label has now; a longer text set later needs another call or is
  // cut off.
  label->adjustSize();
  label->move(x, y);
  return label;
}

QLabel* AddLabel(QWidget* parent, QAnyStringView name, const QString& text, int x, int y, const QFont& font,
                 Rgb colour) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  SetTextColour(label, colour);
  return PlaceLabel(label, name, x, y);
}

void SetTextColour(QWidget* widget, Rgb colour) {
  // setColor without a colour group sets the active, inactive and disabled groups alike, so a
  // disabled control keeps this colour too.
  QPalette p = widget->palette();
  p.setColor(QPalette::WindowText, ToQColor(colour));
  p.setColor(QPalette::ButtonText, ToQColor(colour));
  p.setColor(QPalette::Text, ToQColor(colour));
  widget->setPalette(p);
}

void SetFieldColours(QWidget* field, Rgb background, Rgb text) {
  QPalette p = field->palette();
  p.setColor(QPalette::Base, ToQColor(background));
  p.setColor(QPalette::Text, ToQColor(text));
  field->setPalette(p);
}

QSpinBox* NamedSpinBox(QWidget* parent, const char* name, int low, int high, int value) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  // The range comes first because setValue clamps to it: under the default 0 to 99, a value of 500
  // would become 99.
  box->setRange(low, high);
  box->setValue(value);
  return box;
}

}  // namespace orb
