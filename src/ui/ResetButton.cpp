/*
 * Draws a tool button in two passes: the style paints the bevel without text, then the caption is
 * painted over it. The painting takes its font size from captionPixelSize(), and both use the same
 * room and the same word split, so what was measured is what is drawn.
 */
#include "ui/ResetButton.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace orb {

namespace {
// The smallest pixel size a caption is shrunk to.
constexpr int kSmallestPixels = 6;
// The bevel the caption keeps clear of.
constexpr int kBevelRoom = 1;

int PixelSizeOf(const QFont& font) {
  // pixelSize() is -1 for a font set in points; the line height then stands in.
  return font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
}
}  // namespace

QRect ResetButton::captionRect() const { return rect().adjusted(kBevelRoom, kBevelRoom, -kBevelRoom, -kBevelRoom); }

int ResetButton::captionPixelSize() const {
  const QRect room = captionRect();
  const int own = PixelSizeOf(font());
  if (QFontMetrics(font()).horizontalAdvance(text()) <= room.width()) return own;
  const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QFont f = font();
  // Two words in a room 18 high: a line height of 10 needs 20 and fails, 9 needs 18 and passes if
  // both widths fit. The smallest size is returned untested.
  for (int pixels = own; pixels > kSmallestPixels; --pixels) {
    f.setPixelSize(pixels);
    const QFontMetrics metrics(f);
    bool fits = metrics.height() * words.size() <= room.height();
    for (const QString& word : words) fits = fits && metrics.horizontalAdvance(word) <= room.width();
    if (fits) return pixels;
  }
  return kSmallestPixels;
}

void ResetButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.text.clear();  // the bevel alone; the caption follows
  painter.drawComplexControl(QStyle::CC_ToolButton, option);

  const QRect room = captionRect();
  const bool oneLine = fontMetrics().horizontalAdvance(text()) <= room.width();
  QFont f = font();
  f.setPixelSize(captionPixelSize());
  painter.setFont(f);
  // Inactive is not used, so an enabled button looks the same when its window loses focus.
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(palette().color(group, QPalette::ButtonText));
  QString caption = text();
  if (!oneLine) caption = text().split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('\n'));
  painter.drawText(room, Qt::AlignCenter, caption);
}

void SetEnabledCaptionColour(QWidget* button, const QColor& colour) {
  QPalette p = button->palette();
  p.setColor(QPalette::Active, QPalette::ButtonText, colour);
  p.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
  button->setPalette(p);
}

}  // namespace orb
