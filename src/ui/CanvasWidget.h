#pragma once

#include <vector>

#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include "render/ImageCanvas.h"

namespace orb {

// The drawing area of the main window: shows the image the view is drawn
// into. It tells the window's own presentations of a new drawing apart from
// real paints (show, expose, resize), which it reports with realPaint()
// before showing the image.
class CanvasWidget : public QWidget {
  Q_OBJECT
 public:
  explicit CanvasWidget(QWidget* parent = nullptr);

  // The image the view draws into; as large as the widget.
  QImage& image() { return image_; }
  const QImage& image() const { return image_; }
  // What was drawn on the image since it was last black.
  ImageDirt& dirt() { return dirt_; }

  // Shows the image's current drawing, at most once per display frame: a
  // call within a frame of the last one is carried out at the frame's end.
  // Only the parts of the view that can have changed are repainted: where
  // something was lit when the picture was last shown, or is lit now.
  void present();

  // The next paint is a real one: realPaint() comes before it.
  void requestRealPaint();

  // Number of paints so far that were real ones.
  int realPaintCount() const { return realPaints_; }

 signals:
  void realPaint();
  void mousePressed(Qt::MouseButton button, QPoint position);
  void mouseReleased(Qt::MouseButton button, QPoint position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void presentNow();
  QRegion changedRegion();

  QImage image_;
  ImageDirt dirt_;
  // Where the screen may show something other than black, as a superset of
  // boxes; not known after a resize or when too much was drawn.
  std::vector<ImageDirt::Box> shown_;
  bool shownKnown_ = false;
  bool presenting_ = false;
  std::vector<unsigned char> tiles_;  // scratch of changedRegion
  std::vector<QRect> runs_;
  QElapsedTimer sincePresent_;
  QTimer frameEnd_;
  bool realPending_ = true;
  int realPaints_ = 0;
};

}  // namespace orb
