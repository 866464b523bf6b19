#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "view/Canvas.h"

namespace orb::test {

// A canvas in memory for the drawing tests: pixels of a fixed size that
// start grey (so an untouched pixel is told from a black one), lines by
// Bresenham without their end pixel, and text as a cell of kCharWidth x
// kCellHeight per character filled with the brush, with every call recorded.
class RasterCanvas : public Canvas {
 public:
  static constexpr Rgb kUntouched = 0x7F7F7F;
  static constexpr int kCharWidth = 6, kCellHeight = 13;

  struct Text {
    int x, y;
    std::string text;
    Rgb colour, background;
  };

  RasterCanvas(int width, int height) : width_(width), height_(height), pixels_(width * height, kUntouched) {}

  void setPenColour(Rgb c) override { pen_ = c; penChanges.push_back(c); }
  void setBrushColour(Rgb c) override { brush_ = c; }
  void setFontColour(Rgb c) override { font_ = c; }

  void rectangle(int x1, int y1, int x2, int y2) override {
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x)
        put(x, y, (x == x1 || y == y1 || x == x2 - 1 || y == y2 - 1) ? pen_ : brush_);
  }

  void setPixel(int x, int y, Rgb c) override { put(x, y, c); }
  void moveTo(int x, int y) override { penX_ = x; penY_ = y; }

  void lineTo(int x, int y) override {
    lines.push_back({penX_, penY_, x, y, pen_});
    int x0 = penX_, y0 = penY_;
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    while (x0 != x || y0 != y) {
      put(x0, y0, pen_);
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; x0 += sx; }
      if (e2 <= dx) { err += dx; y0 += sy; }
    }
    penX_ = x;
    penY_ = y;
  }

  void textOut(int x, int y, std::string_view text) override {
    texts.push_back({x, y, std::string(text), font_, brush_});
    for (int yy = y; yy < y + kCellHeight; ++yy)
      for (int xx = x; xx < x + kCharWidth * static_cast<int>(text.size()); ++xx) put(xx, yy, brush_);
  }

  Rgb at(int x, int y) const { return pixels_[y * width_ + x]; }
  int width() const { return width_; }
  int height() const { return height_; }

  struct Line {
    int x1, y1, x2, y2;
    Rgb colour;
  };
  std::vector<Line> lines;
  std::vector<Text> texts;
  std::vector<Rgb> penChanges;

 private:
  void put(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = c;
  }

  int width_, height_;
  std::vector<Rgb> pixels_;
  Rgb pen_ = 0, brush_ = 0xFFFFFF, font_ = 0;
  int penX_ = 0, penY_ = 0;
};

}  // namespace orb::test
