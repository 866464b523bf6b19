/*
 * Answers a text field's claim on a key before the field sees it, for the listed shortcuts only.
 */
#include "ui/ShortcutPriority.h"

#include <QKeyEvent>

namespace orb {

ShortcutPriority::ShortcutPriority(QList<QKeySequence> shortcuts, QObject* parent)
    : QObject(parent), shortcuts_(std::move(shortcuts)) {}

bool ShortcutPriority::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Without the keypad flag, an arrow on the keypad matches like the plain one.
    const QKeySequence typed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    // Left unaccepted, the override lets the shortcut fire.
    if (shortcuts_.contains(typed)) {
      event->ignore();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orb
