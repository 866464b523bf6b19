#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

namespace orb {

// Gives the window's menu shortcuts precedence over the keys a text field
// would take for itself (Ctrl+Left moves a field's cursor by a word, but in
// this window it pans the view). Install it on the text fields.
class ShortcutPriority : public QObject {
  Q_OBJECT
 public:
  ShortcutPriority(QList<QKeySequence> shortcuts, QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<QKeySequence> shortcuts_;
};

}  // namespace orb
