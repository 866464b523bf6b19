#pragma once

#include <QWidget>

namespace orb {

// The grip on the top edge of the bottom panel `Pan`: dragging it moves the
// border between the view and the panel, so a tall window can give the view
// more of its height than the listing. Shown only when the window is taller
// than the design's, which leaves the design-size layout as it is.
class PanSplitter : public QWidget {
  Q_OBJECT
 public:
  explicit PanSplitter(QWidget* parent);

  // The grip's height, centred on the border.
  static constexpr int kHeight = 6;

 signals:
  // A drag began.
  void dragStarted();
  // The border moved by `dy` pixels (down positive) since the drag began.
  void dragged(int dy);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int pressY_ = 0;
};

}  // namespace orb
