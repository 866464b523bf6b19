#include "ui/CanvasWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QPainter>

namespace orb {

namespace {
constexpr int kFrameMs = 16;
// The picture is repainted in square tiles of this side around what changed:
// few rectangles for the repaint, little more than the changed pixels.
constexpr int kTile = 16;
// More boxes than this on the screen and the next presentation repaints all.
constexpr std::size_t kMaxShownBoxes = 4096;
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

QRegion CanvasWidget::changedRegion() {
  const int columns = (image_.width() + kTile - 1) / kTile, rows = (image_.height() + kTile - 1) / kTile;
  tiles_.assign(static_cast<std::size_t>(columns) * rows, 0);
  auto mark = [&](const ImageDirt::Box& b) {
    for (int r = b.top / kTile; r <= b.bottom / kTile && r < rows; ++r)
      for (int c = b.left / kTile; c <= b.right / kTile && c < columns; ++c) tiles_[r * columns + c] = 1;
  };
  for (const ImageDirt::Box& b : shown_) mark(b);
  for (const ImageDirt::Box& b : dirt_.boxes()) mark(b);
  // One rectangle per run of marked tiles in a row of tiles: sorted by y, then
  // x, neither overlapping nor touching sideways, as QRegion::setRects takes them.
  runs_.clear();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns;) {
      if (!tiles_[r * columns + c]) {
        ++c;
        continue;
      }
      const int first = c;
      while (c < columns && tiles_[r * columns + c]) ++c;
      const QRect run(first * kTile, r * kTile, (c - first) * kTile, kTile);
      runs_.push_back(run.intersected(image_.rect()));
    }
  }
  QRegion region;
  region.setRects(runs_.data(), static_cast<int>(runs_.size()));
  return region;
}

void CanvasWidget::presentNow() {
  sincePresent_.restart();
  // After a resize, an exposure or a drawing too large to follow, all of it.
  const bool whole = realPending_ || !dirt_.known() || !shownKnown_;
  const QRegion region = whole ? QRegion(rect()) : changedRegion();
  // Painted at once, so that the region fits the picture painted into it.
  presenting_ = true;
  if (!region.isEmpty()) repaint(region);
  presenting_ = false;
  // The screen shows the image where it changed; elsewhere both are black.
  // (Had the paint to wait, the region waits with it, and the drawings made
  // meanwhile add their own.)
  shown_ = dirt_.boxes();
  shownKnown_ = dirt_.known();
}

void CanvasWidget::requestRealPaint() {
  realPending_ = true;
  update();
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  if (realPending_) {
    realPending_ = false;
    ++realPaints_;
    emit realPaint();
  }
  QPainter painter(this);
  for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), image_, r);
  if (presenting_) return;
  // A paint of Qt's own (or a grab): what it shows is lit in the dirt now.
  if (!dirt_.known() || shown_.size() + dirt_.boxes().size() > kMaxShownBoxes) {
    shownKnown_ = false;
    shown_.clear();
  } else {
    shown_.insert(shown_.end(), dirt_.boxes().begin(), dirt_.boxes().end());
  }
}

void CanvasWidget::resizeEvent(QResizeEvent*) {
  const QSize size(std::max(width(), 1), std::max(height(), 1));
  if (size == image_.size()) return;
  QImage resized(size, QImage::Format_RGB32);
  resized.fill(Qt::black);
  QPainter(&resized).drawImage(0, 0, image_);
  image_ = resized;
  dirt_.markUnknown();
  shownKnown_ = false;
  realPending_ = true;
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->button(), event->position().toPoint());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseReleased(event->button(), event->position().toPoint());
}

}  // namespace orb
