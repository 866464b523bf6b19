#pragma once

#include <QObject>

class QWidget;

namespace orb {

// Tells when a widget has been given a new size, before the widget handles
// the resize itself (the main window's client area, whose controls follow
// its size).
class ResizeWatcher : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Watches `widget` from now on.
  void watch(QWidget* widget);

 signals:
  void resized();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orb
