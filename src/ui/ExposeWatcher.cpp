#include "ui/ExposeWatcher.h"

#include <QEvent>
#include <QWindow>

namespace orb {

void ExposeWatcher::watch(QWindow* window) {
  if (watching_ || !window) return;
  window->installEventFilter(this);
  watching_ = true;
}

bool ExposeWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose) {
    // An expose event also comes when the window is hidden (no longer exposed).
    const auto* window = qobject_cast<QWindow*>(watched);
    if (window && window->isExposed()) emit exposed();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orb
