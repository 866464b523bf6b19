/*
 * Acts as an event filter on watched controls: a focus-out whose reason passes the window test
 * emits left(), and the event then goes on to the control.
 */
#include "ui/FocusLeaveWatcher.h"

#include <QFocusEvent>
#include <QWidget>

namespace orb {

bool FocusMovesWithinWindow(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void FocusLeaveWatcher::watch(QWidget* control) { control->installEventFilter(this); }

bool FocusLeaveWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && FocusMovesWithinWindow(static_cast<QFocusEvent*>(event)->reason()))
    emit left();
  return QObject::eventFilter(watched, event);
}

}  // namespace orb
