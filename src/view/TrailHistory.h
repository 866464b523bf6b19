#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Global.h"
#include "model/LawSettings.h"
#include "view/Canvas.h"

// Where the taons were drawn over the last steps, to show their paths as
// trails behind the squares. It holds screen pixels, not positions, so that
// drawing a trail costs no projection; pixels of another view would draw
// nonsense, so a drawing in another view (turned, zoomed, panned, the window
// resized) starts the trails afresh.
namespace orb {

class TrailHistory {
 public:
  // How many drawings a history keeps unless told otherwise.
  static constexpr std::size_t DefaultLength = 200;

  // A history of the last `length` drawings that moved a taon (at least 2).
  explicit TrailHistory(std::size_t length = DefaultLength);

  // Sets how many drawings are kept; the newest stay.
  void setLength(std::size_t length);
  std::size_t length() const { return length_; }
  // Forgets every drawing, as when another scene is loaded.
  void clear();

  // Records where the present taons of g were just drawn (ScreenX, ScreenY,
  // ScreenValid, TaonPresent, after ProjectTaons). A drawing at the same step
  // count as the newest one, or one with the same pixels, replaces it; one
  // in another view (RotMatrix, Scale, PanX, PanY, CenterX, CenterY) than the
  // newest forgets the others first.
  void record(const Global& g);

  // Number of drawings held.
  std::size_t size() const { return count_; }

  struct Point {
    int x = 0, y = 0;
    bool shown = false;  // present and given a pixel
  };
  // Taon k's point in the drawing `age` steps back (0 the newest, size() − 1 the oldest).
  const Point& at(std::size_t age, int k) const;

 private:
  // The view a drawing was projected in, compared bit for bit.
  struct View {
    std::array<Extended, 12> figures{};  // RotMatrix, Scale, PanX, PanY
    std::int32_t centreX = 0, centreY = 0;
    bool operator==(const View& other) const;
  };
  static View ViewOf(const Global& g);
  struct Drawing {
    std::int32_t step = 0;
    View view;
    TaonArray<Point> points{};
  };
  std::size_t length_;
  std::vector<Drawing> ring_;  // length_ slots, the newest at newest_
  std::size_t newest_ = 0;
  std::size_t count_ = 0;
};

// Draws each taon's trail: lines through its points from the oldest to the
// newest, in TaonColour of the display mode, fading to black with age in 16
// bands: a segment from the drawing `age` back to the next newer one has
// the weight (length − age) / length rounded up to a sixteenth.
// Points not shown break the trail. The caller clears the view first and
// draws the squares after, so that the trails lie beneath them.
void DrawTrails(const TrailHistory& trails, int taonCount, DisplayMode mode, Canvas& canvas);

// A colour scaled towards black: weight 1 keeps it, 0 gives black.
Rgb FadedColour(Rgb c, double weight);

}  // namespace orb
