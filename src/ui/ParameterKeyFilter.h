#pragma once

#include <QObject>

namespace orb {

// Lets only digits, ',', '-', '.' and Backspace be typed into a field; any
// other typed character is dropped. Keys that type nothing (Enter, Esc,
// arrows, shortcuts such as paste) keep their usual meaning.
class ParameterKeyFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // True when the typed text passes the filter.
  static bool accepts(const QString& typed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orb
