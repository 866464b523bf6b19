/*
 * Signals a left-button double click, then leaves the event to QLabel.
 */
#include "ui/DoubleClickLabel.h"

#include <QMouseEvent>

namespace orb {

void DoubleClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  QLabel::mouseDoubleClickEvent(event);
}

}  // namespace orb
