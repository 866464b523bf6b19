#include "ui/LampShape.h"

#include <algorithm>

#include <QPainter>

#include "ui/DesignStyle.h"

namespace orb {

LampShape::LampShape(Rgb fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

void LampShape::setFill(Rgb fill) {
  if (fill == fill_) return;
  fill_ = fill;
  update();
}

void LampShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(ToQColor(fill_));
  // A circle as wide as the shorter side, centred in the shape.
  const int d = std::min(width(), height()) - 1;
  p.drawEllipse(QRectF((width() - 1 - d) / 2.0 + 0.5, (height() - 1 - d) / 2.0 + 0.5, d, d));
}

}  // namespace orb
