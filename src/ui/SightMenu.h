#pragma once

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;

namespace orb {

// The View menu's items that keep the scene in sight: "Fit on Open" (off at
// start, as the view is kept across Open), "Follow Centre" (off at start;
// during a run the pan keeps the centre of the present taons in the middle)
// and the submenu "Point Size" (1 to 6 pixels, the design's 2 at start). Like
// every view setting they start from these at each start.
class SightMenu : public QObject {
  Q_OBJECT
 public:
  // Adds the items to `view` after `after` (or at its end).
  SightMenu(QMenu* view, QAction* after, QObject* parent);

  bool fitOnOpen() const;
  bool followCentre() const;
  // The side of a taon's square in the view's pixels.
  int pointSize() const { return pointSize_; }

 signals:
  // Another point size was chosen.
  void pointSizeChanged(int size);

 private:
  QAction* fitOnOpen_;
  QAction* followCentre_;
  int pointSize_;
};

}  // namespace orb
