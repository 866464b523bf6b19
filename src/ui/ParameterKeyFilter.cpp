#include "ui/ParameterKeyFilter.h"

#include <QKeyEvent>

namespace orb {

bool ParameterKeyFilter::accepts(const QString& typed) {
  for (const QChar c : typed) {
    const bool allowed = (c >= u'0' && c <= u'9') || c == u',' || c == u'-' || c == u'.' || c == u'\b';
    if (!allowed) return false;
  }
  return true;
}

bool ParameterKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Only characters that would be typed are filtered; control keys and
    // shortcuts keep their meaning.
    const bool types = !typed.isEmpty() && typed.at(0).isPrint() &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (types && !accepts(typed)) return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orb
