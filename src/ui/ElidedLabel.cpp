#include "ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace orb {

namespace {
// Wide enough for a short figure; a longer one does not widen the window.
constexpr int kHintCharacters = 24;
}  // namespace

QSize ElidedLabel::sizeHint() const {
  const QSize full = QLabel::sizeHint();
  return {std::min(full.width(), fontMetrics().averageCharWidth() * kHintCharacters), full.height()};
}

QSize ElidedLabel::minimumSizeHint() const { return {fontMetrics().averageCharWidth() * 4, QLabel::sizeHint().height()}; }

QString ElidedLabel::shownText() const { return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()); }

void ElidedLabel::paintEvent(QPaintEvent*) {
  const QString shown = shownText();
  // The whole text is at hand when it is cut short.
  setToolTip(shown == text() ? QString() : text());
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), shown,
                        foregroundRole());
}

}  // namespace orb
