/*
 * A line edit that shares a key filter and turns focus changes within the window into left().
 */
#include "ui/ParameterField.h"

#include <QFocusEvent>

#include "ui/FocusLeaveWatcher.h"
#include "ui/ParameterKeyFilter.h"

namespace orb {

ParameterField::ParameterField(ParameterKeyFilter* filter, QWidget* parent) : QLineEdit(parent) {
  if (filter) installEventFilter(filter);
}

void ParameterField::focusOutEvent(QFocusEvent* event) {
  // The base class goes first, so editingFinished() precedes left().
  QLineEdit::focusOutEvent(event);
  if (FocusMovesWithinWindow(event->reason())) emit left();
}

}  // namespace orb
