#pragma once

#include <QObject>

class QWidget;

namespace orb {

// True when a focus change for `reason` moves the input focus to another
// control of the same window: not when the window itself loses the focus,
// and not when a menu or another popup opens.
bool FocusMovesWithinWindow(Qt::FocusReason reason);

// Tells when the input focus leaves a control for another control of the
// window (the commentary memo `Comment`, whose leaving asks to save it).
// The control sees its focus-out event after left() has been handled.
class FocusLeaveWatcher : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Watches `control` from now on.
  void watch(QWidget* control);

 signals:
  void left();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orb
