/*
 * An event filter that only announces resizes and lets the events go on to the widget.
 */
#include "ui/ResizeWatcher.h"

#include <QEvent>
#include <QWidget>

namespace orb {

void ResizeWatcher::watch(QWidget* widget) { widget->installEventFilter(this); }

bool ResizeWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) emit resized();
  return QObject::eventFilter(watched, event);
}

}  // namespace orb
