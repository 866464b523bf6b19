#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>

#include "view/Canvas.h"

namespace orb {

// What has been drawn on an image since it was last black all over, so that
// making it black again touches only those pixels: the view is cleared after
// every step of a run while only a few hundred pixels are lit.
class ImageDirt {
 public:
  // A rectangle of pixels, both corners inclusive.
  struct Box {
    int left, top, right, bottom;
  };

  // The image's content is not known (new, resized, or too much drawn).
  void markUnknown() {
    known_ = false;
    boxes_.clear();
  }
  // The image is black all over.
  void markBlack() {
    known_ = true;
    boxes_.clear();
  }
  // Pixels from (left, top) to (right, bottom), inside the image, may no
  // longer be black.
  void add(int left, int top, int right, int bottom) {
    if (!known_) return;
    // The pixels of a taon's square come one after another: one box.
    if (!boxes_.empty()) {
      Box& last = boxes_.back();
      const int l = std::min(last.left, left), t = std::min(last.top, top);
      const int r = std::max(last.right, right), b = std::max(last.bottom, bottom);
      if (r - l < 4 && b - t < 4) {
        last = {l, t, r, b};
        return;
      }
    }
    if (boxes_.size() >= kMaxBoxes) {
      markUnknown();
      return;
    }
    boxes_.push_back({left, top, right, bottom});
  }
  bool known() const { return known_; }
  const std::vector<Box>& boxes() const { return boxes_; }

 private:
  static constexpr std::size_t kMaxBoxes = 4096;
  bool known_ = false;
  std::vector<Box> boxes_;
};

// The font as the canvas draws labels with it: pure colour, no smoothing,
// as the design's bitmap font drew them.
QFont CanvasFont(QFont font);

// Gives the font the design's sans-serif face ("MS Sans Serif"): Liberation
// Sans, which has Arial's metrics, or the nearest installed face.
void UseDesignSans(QFont& font);

// The font of the view's labels in every picture, the window's included:
// the design's window font (its sans-serif face at 11 pixels) as CanvasFont
// draws it. Sized in pixels, so that no screen's resolution changes it.
QFont LabelFont();

// The Canvas of the drawing routines on a 32-bit RGB QImage: pixels and
// rectangles written straight into the image, lines and text through a
// QPainter with a 1-pixel pen and the given font (made by CanvasFont), all
// clipped to the image. Lives for one drawing.
class QImageCanvas : public Canvas {
 public:
  QImageCanvas(QImage& image, ImageDirt& dirt, const QFont& font);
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
  // In one QPainter call: a trail's many short lines cost far less so.
  void polyline(const int* xy, int count) override;
  void textOut(int x, int y, std::string_view text) override;

 private:
  QPainter& painter();
  const QFontMetrics& metrics();
  void fill(long long x1, long long y1, long long x2, long long y2, Rgb c);

  QImage& image_;
  ImageDirt& dirt_;
  const QFont& font_;
  std::optional<QFontMetrics> metrics_;
  std::optional<QPainter> painter_;  // begun on the first line or text only
  uchar* bits_;
  qsizetype bytesPerLine_;
  int width_, height_;
  Rgb pen_ = 0, brush_ = 0xFFFFFF, fontColour_ = 0;
  int penX_ = 0, penY_ = 0;
  QList<QPoint> points_;  // scratch of polyline
};

}  // namespace orb
