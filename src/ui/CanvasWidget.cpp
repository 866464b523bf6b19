#include "ui/CanvasWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace orb {

namespace {
constexpr int kFrameMs = 16;
}

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent), image_(1, 1, QImage::Format_RGB32) {
  image_.fill(Qt::black);
  dirt_.markBlack();
  setAttribute(Qt::WA_OpaquePaintEvent);
  frameEnd_.setSingleShot(true);
  connect(&frameEnd_, &QTimer::timeout, this, &CanvasWidget::presentNow);
}

void CanvasWidget::present() {
  if (frameEnd_.isActive()) return;
  if (!sincePresent_.isValid() || sincePresent_.elapsed() >= kFrameMs) {
    presentNow();
  } else {
    frameEnd_.start(static_cast<int>(kFrameMs - sincePresent_.elapsed()));
  }
}

void CanvasWidget::presentNow() {
  sincePresent_.restart();
  update();
}

void CanvasWidget::requestRealPaint() {
  realPending_ = true;
  update();
}

void CanvasWidget::paintEvent(QPaintEvent*) {
  if (realPending_) {
    realPending_ = false;
    ++realPaints_;
    emit realPaint();
  }
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void CanvasWidget::resizeEvent(QResizeEvent*) {
  const QSize size(std::max(width(), 1), std::max(height(), 1));
  if (size == image_.size()) return;
  QImage resized(size, QImage::Format_RGB32);
  resized.fill(Qt::black);
  QPainter(&resized).drawImage(0, 0, image_);
  image_ = resized;
  dirt_.markUnknown();
  realPending_ = true;
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->button(), event->position().toPoint());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseReleased(event->button(), event->position().toPoint());
}

}  // namespace orb
