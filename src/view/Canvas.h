#pragma once

#include <cstdint>
#include <string_view>

namespace orb {

// An RGB colour, 0xRRGGBB.
using Rgb = std::uint32_t;

namespace colour {
inline constexpr Rgb Black = 0x000000, White = 0xFFFFFF, Red = 0xFF0000, Lime = 0x00FF00,
                     Yellow = 0xFFFF00, Green = 0x008000, Maroon = 0x800000, Navy = 0x000080,
                     Blue = 0x0000FF, Silver = 0xC0C0C0;
}

// The rectangle the view draws in: left <= x < right, top <= y < bottom.
struct DrawingArea {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// What the drawing routines need of a surface. The window hands in one
// backed by an image; tests use one that records or rasterises.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void setPenColour(Rgb c) = 0;
  virtual void setBrushColour(Rgb c) = 0;
  virtual void setFontColour(Rgb c) = 0;
  // Outlines with the pen and fills with the brush; (x2, y2) is exclusive.
  virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void setPixel(int x, int y, Rgb c) = 0;
  virtual void moveTo(int x, int y) = 0;
  // A line from the pen position to (x, y) with the pen colour; the end pixel is not drawn.
  virtual void lineTo(int x, int y) = 0;
  // Lines through `count` points (x, y pairs in `xy`) with the pen colour,
  // as moveTo the first and lineTo each next one; a surface may draw them
  // in one go.
  virtual void polyline(const int* xy, int count) {
    if (count < 2) return;
    moveTo(xy[0], xy[1]);
    for (int i = 1; i < count; ++i) lineTo(xy[2 * i], xy[2 * i + 1]);
  }
  // Text with its top-left corner at (x, y) in the font colour on an opaque
  // cell of the brush colour.
  virtual void textOut(int x, int y, std::string_view text) = 0;
};

}  // namespace orb
