#include "ui/ImageCanvas.h"

#include <algorithm>

#include <QPen>

#include "ui/DesignFonts.h"

namespace orb {

namespace {
// Labels are pure colour on black, as the design's bitmap font drew them.
QFont Aliased(QFont font) {
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}
}  // namespace

QImageCanvas::QImageCanvas(QImage& image, const QFont& font)
    : image_(image),
      font_(Aliased(font)),
      metrics_(font_),
      bits_(image.bits()),
      bytesPerLine_(image.bytesPerLine()),
      width_(image.width()),
      height_(image.height()) {}

QImageCanvas::~QImageCanvas() {
  if (painter_) painter_->end();
}

QPainter& QImageCanvas::painter() {
  if (!painter_) {
    painter_.emplace(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    painter_->setFont(font_);
  }
  return *painter_;
}

void QImageCanvas::fill(long long x1, long long y1, long long x2, long long y2, Rgb c) {
  x1 = std::max(x1, 0LL);
  y1 = std::max(y1, 0LL);
  x2 = std::min<long long>(x2, width_);
  y2 = std::min<long long>(y2, height_);
  if (x1 >= x2 || y1 >= y2) return;
  const quint32 value = static_cast<quint32>(c) | 0xFF000000u;
  for (long long y = y1; y < y2; ++y) {
    auto* line = reinterpret_cast<quint32*>(bits_ + y * bytesPerLine_);
    std::fill(line + x1, line + x2, value);
  }
}

void QImageCanvas::rectangle(int x1, int y1, int x2, int y2) {
  if (x1 >= x2 || y1 >= y2) return;
  fill(x1, y1, x2, y2, brush_);
  if (pen_ == brush_) return;
  // The 1-pixel outline lies on the rectangle's own border pixels.
  fill(x1, y1, x2, y1 + 1LL, pen_);
  fill(x1, y2 - 1LL, x2, y2, pen_);
  fill(x1, y1, x1 + 1LL, y2, pen_);
  fill(x2 - 1LL, y1, x2, y2, pen_);
}

void QImageCanvas::setPixel(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  reinterpret_cast<quint32*>(bits_ + y * bytesPerLine_)[x] = static_cast<quint32>(c) | 0xFF000000u;
}

void QImageCanvas::moveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void QImageCanvas::lineTo(int x, int y) {
  QPainter& p = painter();
  // A cosmetic pen with a flat cap leaves out the line's last pixel.
  QPen pen(ToQColor(pen_), 0, Qt::SolidLine, Qt::FlatCap);
  pen.setCosmetic(true);
  p.setPen(pen);
  p.drawLine(penX_, penY_, x, y);
  penX_ = x;
  penY_ = y;
}

void QImageCanvas::textOut(int x, int y, std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // The text's cell, as wide as the text and as high as the font, opaque
  // in the brush colour.
  fill(x, y, static_cast<long long>(x) + metrics_.horizontalAdvance(s),
       static_cast<long long>(y) + metrics_.height(), brush_);
  QPainter& p = painter();
  p.setPen(ToQColor(fontColour_));
  p.drawText(x, y + metrics_.ascent(), s);
}

}  // namespace orb
