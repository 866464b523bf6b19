/*
 * Draws scenes into an image it owns, without a window. Each operation first has prepare copy the
 * caller's scene into scratch_ and lay the view, step and centre over it; drawing, projecting and
 * fitting then work on that copy, so the caller's state is untouched. The image and its dirt
 * record live on from one picture to the next.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cstring>

#include <QBuffer>
#include <QByteArray>

#include "render/ViewImage.h"
#include "view/Projection.h"
#include "view/TrailHistory.h"
#include "view/ViewControls.h"

namespace orb {

// A size below 1 is raised to 1. The dirt record has to match the image from the start, so it is
// told of the black fill.
SceneRenderer::SceneRenderer(int width, int height)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32), font_(LabelFont()) {
  image_.fill(Qt::black);
  dirt_.markBlack();
  // As the window computes its centre from its width and the panel's top.
  ComputeCenter(scratch_, image_.width(), image_.height());
  centreX_ = scratch_.CenterX;
  centreY_ = scratch_.CenterY;
}

// Kept apart from scratch_, which prepare overwrites completely each time.
void SceneRenderer::setCentre(int x, int y) {
  centreX_ = x;
  centreY_ = y;
}

// The copy comes first, because it would wipe out anything set before it; the view and centre then
// replace the scene's own.
void SceneRenderer::prepare(const Global& scene, const ViewSettings& view, std::optional<std::int32_t> step) {
  scratch_ = scene;
  if (step) scratch_.StepCount = *step;
  ApplyViewSettings(view, scratch_);
  scratch_.CenterX = centreX_;
  scratch_.CenterY = centreY_;
}

// Returns a reference to the renderer's own image, which the next call draws over.
const QImage& SceneRenderer::render(const Global& scene, const ViewSettings& view, TrailHistory* trails,
                                    std::optional<std::int32_t> step) {
  prepare(scene, view, step);
  // The figure's orientation lies in its vertices; with the spin angles 0
  // the drawing does not turn it further.
  if (scratch_.SpiralMode)
    DrawSpiralImage(scratch_, image_, dirt_, font_, area());
  else
    DrawTaonsImage(scratch_, image_, dirt_, font_, area(), TaonLook{view.mode, view.pointSize, trails});
  return image_;
}

void SceneRenderer::recordTrails(const Global& scene, const ViewSettings& view, TrailHistory& trails,
                                 std::optional<std::int32_t> step) {
  // Prepared just as for render, so points recorded between pictures line up with the drawn ones.
  prepare(scene, view, step);
  ProjectTaons(scratch_);
  trails.record(scratch_);
}

ViewSettings SceneRenderer::fitted(const Global& scene, ViewSettings view) {
  prepare(scene, view);
  // On success only the scale and pan are taken over; the other settings in the view stay as
  // given.
  if (!FitScene(scratch_, area())) return view;
  view.scale = scratch_.Scale;
  view.panX = scratch_.PanX;
  view.panY = scratch_.PanY;
  return view;
}

std::vector<std::uint8_t> RgbBytes(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  const std::size_t row = static_cast<std::size_t>(rgb.width()) * 3;
  std::vector<std::uint8_t> bytes(row * static_cast<std::size_t>(rgb.height()));
  for (int y = 0; y < rgb.height(); ++y) std::memcpy(bytes.data() + row * y, rgb.constScanLine(y), row);
  return bytes;
}

std::string PngBytes(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return {};
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace orb
