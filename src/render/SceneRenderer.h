#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QFont>
#include <QImage>

#include "model/Global.h"
#include "render/ImageCanvas.h"
#include "view/Canvas.h"
#include "view/ViewSettings.h"

namespace orb {

class TrailHistory;

// Pictures of scenes without a window: the taons of a scene drawn as the
// window draws them, pixel for pixel, into an image of any size, in the view
// given. The origin lies at the middle of the picture unless another centre
// is set. The application object must exist (EnsureGuiApplication).
class SceneRenderer {
 public:
  SceneRenderer(int width, int height);

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }

  // Where the origin is drawn before panning (the window's CenterX,
  // CenterY); by default half the width and half the height, halves
  // rounded to even as the window rounds them.
  void setCentre(int x, int y);

  // The picture of the scene's taons in the view (the scene's own view
  // variables are not used), or of the wireframe figure while the state
  // shows it (SpiralMode). With trails, this drawing of the taons is
  // recorded in them, as of step `step` (the scene's StepCount when not
  // given), and they are drawn beneath the squares.
  const QImage& render(const Global& scene, const ViewSettings& view, TrailHistory* trails = nullptr,
                       std::optional<std::int32_t> step = {});

  // Records where the scene's taons stand in the view in the trails, as of
  // step `step`, without drawing: the steps between two pictures of a movie.
  void recordTrails(const Global& scene, const ViewSettings& view, TrailHistory& trails,
                    std::optional<std::int32_t> step = {});

  // The view with Scale and pan chosen so that every present taon shows
  // with a margin (the window's "Fit Scene"); the view as given when there
  // is nothing to fit.
  ViewSettings fitted(const Global& scene, ViewSettings view);

  // The last picture.
  const QImage& image() const { return image_; }

 private:
  // The scene in the view, in the scratch state the drawing works on.
  void prepare(const Global& scene, const ViewSettings& view, std::optional<std::int32_t> step = {});
  DrawingArea area() const { return {0, 0, image_.width(), image_.height()}; }

  Global scratch_;
  QImage image_;
  ImageDirt dirt_;
  QFont font_;
  int centreX_, centreY_;
};

// The picture's pixels as rows of red, green and blue bytes, top row first.
std::vector<std::uint8_t> RgbBytes(const QImage& picture);

// The picture as the bytes of a PNG file; empty when it cannot be encoded.
std::string PngBytes(const QImage& picture);

}  // namespace orb
