/*
 * Turns left-button drags on a thin bar into signals and paints the bar; the receiver does the
 * resizing. Each move reports its offset from the press, not from the previous move.
 */
#include "ui/PanSplitter.h"

#include <QMouseEvent>
#include <QPainter>

namespace orb {

PanSplitter::PanSplitter(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PanSplitter"));
  setCursor(Qt::SizeVerCursor);
  setToolTip(QStringLiteral("Drag to share the window's height between the view and the panel"));
}

void PanSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Global coordinates stay valid while the grip itself moves: pressed at 500 and dragged to 470,
  // dy is -30.
  pressY_ = event->globalPosition().toPoint().y();
  emit dragStarted();
}

void PanSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) emit dragged(event->globalPosition().toPoint().y() - pressY_);
}

void PanSplitter::paintEvent(QPaintEvent*) {
  // A dark line along the border, so the grip shows over the black view.
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  p.setPen(palette().mid().color());
  p.drawLine(0, height() / 2, width(), height() / 2);
}

}  // namespace orb
