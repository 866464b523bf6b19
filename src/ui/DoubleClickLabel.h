#pragma once

#include <QLabel>

namespace orb {

// A label that reports double clicks (the step counter `LTime`).
class DoubleClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace orb
