#include "ui/ParameterField.h"

#include <QFocusEvent>

#include "ui/ParameterKeyFilter.h"

namespace orb {

ParameterField::ParameterField(ParameterKeyFilter* filter, QWidget* parent) : QLineEdit(parent) {
  if (filter) installEventFilter(filter);
}

void ParameterField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) emit left();
}

}  // namespace orb
