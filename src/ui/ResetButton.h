#pragma once

#include <QToolButton>

namespace orb {

// The velocity reset button `Null00`: a tool button too narrow for some of
// its captions. A caption that does not fit on one line is drawn on a line
// per word, in the largest font size (at most the button's own) at which
// every line fits; the caption's colour is that of the palette's group, so
// that a disabled button looks disabled.
class ResetButton : public QToolButton {
  Q_OBJECT
 public:
  using QToolButton::QToolButton;

  // The pixel size the caption is drawn in: the font's when it fits on one
  // line, else the largest that fits a line per word (at least 6).
  int captionPixelSize() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect captionRect() const;
};

// Gives a button's caption `colour` while enabled; disabled, the caption
// keeps the palette's disabled (greyed) colour.
void SetEnabledCaptionColour(QWidget* button, const QColor& colour);

}  // namespace orb
