#pragma once

#include <QWidget>

#include "view/Canvas.h"

namespace orb {

// A filled circle with a thin black outline, the run lamps of the window.
class LampShape : public QWidget {
  Q_OBJECT
 public:
  LampShape(Rgb fill, QWidget* parent = nullptr);

  // Sets the fill colour and repaints.
  void setFill(Rgb fill);
  Rgb fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Rgb fill_;
};

}  // namespace orb
