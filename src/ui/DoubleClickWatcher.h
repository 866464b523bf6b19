#pragma once

#include <QObject>

namespace orb {

// Tells when a control is double-clicked with any mouse button (a table's
// cells and headers, whose double click switches what the table lists).
class DoubleClickWatcher : public QObject {
  Q_OBJECT
 public:
  // Whether the watched control still gets the double click itself.
  enum class Afterwards { PassOn, Consume };

  explicit DoubleClickWatcher(Afterwards afterwards, QObject* parent = nullptr);

  // Watches `target` (for a table: its viewport and its headers' viewports).
  void watch(QObject* target);

 signals:
  void doubleClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Afterwards afterwards_;
};

}  // namespace orb
