/*
 * Draws on a 32-bit image in two ways: fills and single pixels go straight into its memory, lines
 * and text through a QPainter made on first use. Each drawing in a colour other than black also
 * reports the pixels it may have touched to the ImageDirt. A later black fill of the whole image
 * then repaints just those boxes, so a drawing path that fails to report leaves stale pixels
 * behind.
 */
#include "render/ImageCanvas.h"

#include <algorithm>

#include <QColor>
#include <QPen>

namespace orb {

namespace {

// Adds the pixels between two corners, clipped to the image, to the dirt.
void AddSpan(ImageDirt& dirt, long long x1, long long y1, long long x2, long long y2, int width, int height) {
  // Corners may come in either order. With a width of 100, a span from x = 4 to x = -3 becomes
  // columns 0 to 4; a span wholly outside ends up with left > right or top > bottom and adds
  // nothing.
  const long long left = std::max(std::min(x1, x2), 0LL), top = std::max(std::min(y1, y2), 0LL);
  const long long right = std::min<long long>(std::max(x1, x2), width - 1);
  const long long bottom = std::min<long long>(std::max(y1, y2), height - 1);
  if (left > right || top > bottom) return;
  dirt.add(int(left), int(top), int(right), int(bottom));
}

QColor ToColor(Rgb c) { return QColor::fromRgb(static_cast<QRgb>(c) | 0xFF000000u); }

}  // namespace

QFont CanvasFont(QFont font) {
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

void UseDesignSans(QFont& font) {
  // Qt tries the families in this order; the style hint guides its choice when none of them is
  // installed.
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
}

QFont LabelFont() {
  QFont font;
  UseDesignSans(font);
  font.setPixelSize(11);
  return CanvasFont(font);
}

// bits() detaches the image from any shared copy, and the pointer is kept for direct writes. The
// image must therefore keep its buffer and size while the canvas lives, and the font, held by
// reference, must outlive the canvas.
QImageCanvas::QImageCanvas(QImage& image, ImageDirt& dirt, const QFont& font)
    : image_(image),
      dirt_(dirt),
      font_(font),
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

const QFontMetrics& QImageCanvas::metrics() {
  if (!metrics_) metrics_.emplace(font_);
  return *metrics_;
}

// Fills the half-open area x1 <= x < x2, y1 <= y < y2, clipped to the image. The coordinates are
// long long so that callers can add to an int without overflow.
void QImageCanvas::fill(long long x1, long long y1, long long x2, long long y2, Rgb c) {
  x1 = std::max(x1, 0LL);
  y1 = std::max(y1, 0LL);
  x2 = std::min<long long>(x2, width_);
  y2 = std::min<long long>(y2, height_);
  if (x1 >= x2 || y1 >= y2) return;
  const quint32 value = static_cast<quint32>(c) | 0xFF000000u;
  if (x1 == 0 && y1 == 0 && x2 == width_ && y2 == height_) {
    // The shortcut holds only while the dirt is known; otherwise any pixel may be lit and the
    // whole image is filled.
    if (c == colour::Black && dirt_.known()) {
      // Black already, except where something was drawn since.
      for (const ImageDirt::Box& b : dirt_.boxes())
        for (int y = b.top; y <= b.bottom; ++y) {
          auto* line = reinterpret_cast<quint32*>(bits_ + y * bytesPerLine_);
          std::fill(line + b.left, line + b.right + 1, value);
        }
    } else {
      image_.fill(value);
    }
    // After a full fill in another colour every pixel is lit, so boxes would save nothing until
    // the next full black fill.
    if (c == colour::Black)
      dirt_.markBlack();
    else
      dirt_.markUnknown();
    return;
  }
  for (long long y = y1; y < y2; ++y) {
    auto* line = reinterpret_cast<quint32*>(bits_ + y * bytesPerLine_);
    std::fill(line + x1, line + x2, value);
  }
  // Boxes include both corners, hence the - 1: a fill from 0 to 10 reports columns 0 to 9. Black
  // pixels need no report, and boxes already there may stay, as they only say what might be lit.
  if (c != colour::Black) dirt_.add(int(x1), int(y1), int(x2 - 1), int(y2 - 1));
}

void QImageCanvas::rectangle(int x1, int y1, int x2, int y2) {
  if (x1 >= x2 || y1 >= y2) return;
  fill(x1, y1, x2, y2, brush_);
  if (pen_ == brush_) return;
  // The 1-pixel outline lies on the rectangle's own border pixels.
  fill(x1, y1, x2, y1 + 1LL, pen_);
  // The right and bottom edges are exclusive: with y2 = 10 the lower outline is row 9.
  fill(x1, y2 - 1LL, x2, y2, pen_);
  fill(x1, y1, x1 + 1LL, y2, pen_);
  fill(x2 - 1LL, y1, x2, y2, pen_);
}

void QImageCanvas::setPixel(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  reinterpret_cast<quint32*>(bits_ + y * bytesPerLine_)[x] = static_cast<quint32>(c) | 0xFF000000u;
  if (c != colour::Black) dirt_.add(x, y, x, y);
}

void QImageCanvas::moveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void QImageCanvas::lineTo(int x, int y) {
  QPainter& p = painter();
  // A cosmetic pen with a flat cap leaves out the line's last pixel.
  QPen pen(ToColor(pen_), 0, Qt::SolidLine, Qt::FlatCap);
  pen.setCosmetic(true);
  p.setPen(pen);
  p.drawLine(penX_, penY_, x, y);
  // One pixel of margin for the rasteriser's rounding.
  if (pen_ != colour::Black) {
    // The 1LL widens the sums, so a coordinate at the limit of int does not overflow before
    // AddSpan clips it.
    AddSpan(dirt_, std::min(penX_, x) - 1LL, std::min(penY_, y) - 1LL, std::max(penX_, x) + 1LL,
            std::max(penY_, y) + 1LL, width_, height_);
  }
  penX_ = x;
  penY_ = y;
}

void QImageCanvas::polyline(const int* xy, int count) {
  // With fewer than two points nothing is drawn and the pen position stays where it was.
  if (count < 2) return;
  QPainter& p = painter();
  QPen pen(ToColor(pen_), 0, Qt::SolidLine, Qt::FlatCap);
  pen.setCosmetic(true);
  p.setPen(pen);
  points_.resize(count);
  long long left = xy[0], right = xy[0], top = xy[1], bottom = xy[1];
  for (int i = 0; i < count; ++i) {
    points_[i] = QPoint(xy[2 * i], xy[2 * i + 1]);
    left = std::min<long long>(left, xy[2 * i]);
    right = std::max<long long>(right, xy[2 * i]);
    top = std::min<long long>(top, xy[2 * i + 1]);
    bottom = std::max<long long>(bottom, xy[2 * i + 1]);
  }
  p.drawPolyline(points_.constData(), count);
  // The whole trail is reported as one box around all its points, so a long trail makes the next
  // clear repaint many pixels that were never lit.
  if (pen_ != colour::Black) AddSpan(dirt_, left - 1, top - 1, right + 1, bottom + 1, width_, height_);
  penX_ = xy[2 * (count - 1)];
  penY_ = xy[2 * (count - 1) + 1];
}

void QImageCanvas::textOut(int x, int y, std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // The text's cell, as wide as the text and as high as the font, opaque
  // in the brush colour.
  const long long right = static_cast<long long>(x) + metrics().horizontalAdvance(s);
  const long long bottom = static_cast<long long>(y) + metrics().height();
  // The background has to come before the glyphs, or it would cover them. Empty text has zero
  // width, so nothing is filled.
  fill(x, y, right, bottom, brush_);
  QPainter& p = painter();
  p.setPen(ToColor(fontColour_));
  // drawText takes the baseline, while y is the top of the cell, so the ascent is added.
  p.drawText(x, y + metrics().ascent(), s);
  // Glyphs may reach a little beyond the cell.
  if (fontColour_ != colour::Black) AddSpan(dirt_, x - 2LL, y - 2LL, right + 2, bottom + 2, width_, height_);
}

}  // namespace orb
