#pragma once

#include <QLabel>

namespace orb {

// A one-line label that keeps the width its layout gives it: a text too
// long for it is drawn cut short with "…", and the whole text is its
// tooltip. text() is always the whole text.
class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The text as drawn at the present width.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orb
