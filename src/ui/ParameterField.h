#pragma once

#include <QLineEdit>

namespace orb {

class ParameterKeyFilter;

// A number field of the main window: keys through the parameter key filter,
// and left() when the input focus moves from it to another control of the
// window (not when the window itself loses the focus or a menu opens).
class ParameterField : public QLineEdit {
  Q_OBJECT
 public:
  ParameterField(ParameterKeyFilter* filter, QWidget* parent = nullptr);

 signals:
  void left();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace orb
