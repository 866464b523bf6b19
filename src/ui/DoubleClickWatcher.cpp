/*
 * An event filter that signals each double click on its targets, then swallows it or lets it
 * through.
 */
#include "ui/DoubleClickWatcher.h"

#include <QEvent>

namespace orb {

DoubleClickWatcher::DoubleClickWatcher(Afterwards afterwards, QObject* parent)
    : QObject(parent), afterwards_(afterwards) {}

void DoubleClickWatcher::watch(QObject* target) { target->installEventFilter(this); }

bool DoubleClickWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    emit doubleClicked();
    // Returning true ends delivery, so the control never receives this event.
    if (afterwards_ == Afterwards::Consume) return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orb
