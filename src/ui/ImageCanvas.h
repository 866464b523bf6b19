#pragma once

#include <optional>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "view/Canvas.h"

namespace orb {

// The Canvas of the drawing routines on a QImage (32-bit RGB): pixels and
// rectangles written straight into the image, lines and text through a
// QPainter with a 1-pixel pen and the given font, all clipped to the image.
// Lives for one drawing.
class QImageCanvas : public Canvas {
 public:
  QImageCanvas(QImage& image, const QFont& font);
  ~QImageCanvas() override;
  QImageCanvas(const QImageCanvas&) = delete;
  QImageCanvas& operator=(const QImageCanvas&) = delete;

  void setPenColour(Rgb c) override { pen_ = c; }
  void setBrushColour(Rgb c) override { brush_ = c; }
  void setFontColour(Rgb c) override { fontColour_ = c; }
  void rectangle(int x1, int y1, int x2, int y2) override;
  void setPixel(int x, int y, Rgb c) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
  void textOut(int x, int y, std::string_view text) override;

 private:
  QPainter& painter();
  void fill(long long x1, long long y1, long long x2, long long y2, Rgb c);

  QImage& image_;
  QFont font_;
  QFontMetrics metrics_;
  std::optional<QPainter> painter_;  // begun on the first line or text only
  uchar* bits_;
  qsizetype bytesPerLine_;
  int width_, height_;
  Rgb pen_ = 0, brush_ = 0xFFFFFF, fontColour_ = 0;
  int penX_ = 0, penY_ = 0;
};

}  // namespace orb
