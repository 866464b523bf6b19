#pragma once

#include <QObject>

class QWindow;

namespace orb {

// Tells when the platform asks for a window's surface to be drawn again
// (it was shown or uncovered). A window's native surface exists only once it
// is shown, so the window hands it over from its first show event.
class ExposeWatcher : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Watches `window` from now on; once a window is watched, later calls
  // change nothing.
  void watch(QWindow* window);
  // True once a window is watched.
  bool watching() const { return watching_; }

 signals:
  void exposed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool watching_ = false;
};

}  // namespace orb
