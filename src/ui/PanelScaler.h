#pragma once

#include <vector>

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace orb {

// Grows the controls directly inside a panel with a scale (view/PanelScale):
// each takes its design place and size and its design font's pixel size
// multiplied by the scale; a label is at least as large as its text. At
// scale 1 every control has its design geometry and font back.
class PanelScaler : public QObject {
  Q_OBJECT
 public:
  // Remembers the design geometry and font of every control in `panel` as
  // they stand; the scaler belongs to the panel.
  explicit PanelScaler(QWidget* panel);

  void apply(double scale);
  double scale() const { return scale_; }

 private:
  struct Control {
    QPointer<QWidget> widget;
    QRect rect;
    QFont font;
    bool ownFont;  // the font was set on the control, not taken from the window
  };
  std::vector<Control> controls_;
  double scale_ = 1;
};

}  // namespace orb
