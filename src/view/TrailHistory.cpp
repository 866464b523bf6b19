#include "view/TrailHistory.h"

#include <algorithm>
#include <cmath>

#include "model/ExtendedBits.h"
#include "view/TaonRendering.h"

namespace orb {

TrailHistory::TrailHistory(std::size_t length) : length_(std::max<std::size_t>(length, 2)), ring_(length_) {}

void TrailHistory::setLength(std::size_t length) {
  length = std::max<std::size_t>(length, 2);
  if (length == length_) return;
  std::vector<Drawing> kept(length);
  const std::size_t keep = std::min(count_, length);
  // Oldest kept first, so that the newest lands in the last used slot.
  for (std::size_t i = 0; i < keep; ++i) kept[i] = ring_[(newest_ + length_ - (keep - 1 - i)) % length_];
  ring_ = std::move(kept);
  length_ = length;
  count_ = keep;
  newest_ = keep == 0 ? 0 : keep - 1;
}

void TrailHistory::clear() { count_ = 0; }

TrailHistory::View TrailHistory::ViewOf(const Global& g) {
  View v;
  std::size_t i = 0;
  for (const auto& row : g.RotMatrix)
    for (Extended m : row) v.figures[i++] = m;
  v.figures[9] = g.Scale;
  v.figures[10] = g.PanX;
  v.figures[11] = g.PanY;
  v.centreX = g.CenterX;
  v.centreY = g.CenterY;
  return v;
}

bool TrailHistory::View::operator==(const View& other) const {
  // Bits, not values: a NAN view equals itself, so a scene with a non-finite
  // scale does not start afresh at every drawing.
  for (std::size_t i = 0; i < figures.size(); ++i)
    if (!SameBits(figures[i], other.figures[i])) return false;
  return centreX == other.centreX && centreY == other.centreY;
}

void TrailHistory::record(const Global& g) {
  Drawing d;
  d.step = g.StepCount;
  d.view = ViewOf(g);
  const int last = std::min(g.TaonCount, MaxTaons);
  for (int k = 1; k <= MaxTaons; ++k) {
    Point& p = d.points[k];
    p.shown = k <= last && g.TaonPresent[k] && g.ScreenValid[k];
    p.x = p.shown ? g.ScreenX[k] : 0;
    p.y = p.shown ? g.ScreenY[k] : 0;
  }
  // A new drawing only when a step moved some taon to another pixel: with a
  // small time step many steps draw the same pixels, and the trail would be
  // no longer than the square.
  const bool samePixels = count_ > 0 && std::equal(d.points.begin(), d.points.end(), ring_[newest_].points.begin(),
                                                   [](const Point& a, const Point& b) {
                                                     return a.shown == b.shown && a.x == b.x && a.y == b.y;
                                                   });
  if (count_ > 0 && !(ring_[newest_].view == d.view)) count_ = 0;
  if (count_ == 0 || (ring_[newest_].step != g.StepCount && !samePixels)) {
    newest_ = count_ == 0 ? 0 : (newest_ + 1) % length_;
    count_ = std::min(count_ + 1, length_);
  }
  ring_[newest_] = d;
}

const TrailHistory::Point& TrailHistory::at(std::size_t age, int k) const {
  return ring_[(newest_ + length_ - age) % length_].points[k];
}

Rgb FadedColour(Rgb c, double weight) {
  auto channel = [&](int shift) {
    return static_cast<Rgb>(static_cast<double>((c >> shift) & 0xFF) * weight + 0.5) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

void DrawTrails(const TrailHistory& trails, int taonCount, DisplayMode mode, Canvas& canvas) {
  const std::size_t n = trails.size();
  if (n < 2) return;
  const int last = std::min(taonCount, MaxTaons);
  const double length = static_cast<double>(trails.length());
  // The fade goes in kFadeBands steps, so that a trail is a few polylines,
  // each of one colour, rather than one line per segment: a segment from the
  // drawing `age` back has the weight (length − age) / length rounded up to
  // the next band.
  constexpr int kFadeBands = 16;
  const auto band = [&](std::size_t age) {
    return static_cast<int>(std::ceil((length - static_cast<double>(age)) / length * kFadeBands));
  };
  std::vector<int> xy;
  xy.reserve(2 * n);
  for (int k = 1; k <= last; ++k) {
    const Rgb c = TaonColour(k, taonCount, mode);
    int runBand = -1;
    const auto flush = [&] {
      if (xy.size() >= 4) {
        canvas.setPenColour(FadedColour(c, static_cast<double>(runBand) / kFadeBands));
        canvas.polyline(xy.data(), static_cast<int>(xy.size() / 2));
      }
      xy.clear();
    };
    // From the oldest drawing to the newest; points not shown break the trail.
    for (std::size_t age = n - 1; age >= 1; --age) {
      const TrailHistory::Point& from = trails.at(age, k);
      const TrailHistory::Point& to = trails.at(age - 1, k);
      if (!from.shown || !to.shown) {
        flush();
        continue;
      }
      const int b = band(age);
      if (b != runBand) {
        flush();
        runBand = b;
      }
      if (xy.empty()) xy.insert(xy.end(), {from.x, from.y});
      xy.insert(xy.end(), {to.x, to.y});
    }
    flush();
  }
}

}  // namespace orb
