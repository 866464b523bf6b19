/*
 * Filters the events of watched fields and labels. A tooltip request is answered with the
 * control's whole text, and a paint of an unfocused field is replaced by a shortened drawing when
 * its text is too wide. Both the measuring and the drawing start from the same frame option and
 * text rectangle, so the cut text fits the place where it is drawn.
 */
#include "ui/FullTextWatcher.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

namespace orb {

namespace {

// QLineEdit's own horizontal margin inside its contents rectangle.
constexpr int kLineEditMargin = 2;

// Describes the field's frame to the style by hand, since a line edit's own initStyleOption() is
// protected. A frameless field gets line width 0.
QStyleOptionFrame FrameOption(const QLineEdit* field) {
  QStyleOptionFrame option;
  option.initFrom(field);
  option.rect = field->rect();
  option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  if (field->isReadOnly()) option.state |= QStyle::State_ReadOnly;
  option.features = QStyleOptionFrame::None;
  return option;
}

}  // namespace

QRect FieldTextRect(const QLineEdit* field) {
  const QStyleOptionFrame option = FrameOption(field);
  const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
  const QMargins margins = field->textMargins();
  // With zero text margins, a contents rectangle 100 pixels wide leaves 96 for text.
  return contents.adjusted(margins.left() + kLineEditMargin, margins.top(), -margins.right() - kLineEditMargin,
                           -margins.bottom());
}

QString ShownFieldText(const QLineEdit* field) {
  const QString text = field->displayText();
  const int room = FieldTextRect(field).width();
  const QFontMetrics metrics(field->font());
  // Text exactly as wide as the room still counts as fitting.
  if (metrics.horizontalAdvance(text) <= room) return text;
  return metrics.elidedText(text, Qt::ElideRight, room);
}

void FullTextWatcher::watch(QLineEdit* field) { field->installEventFilter(this); }

void FullTextWatcher::watch(QLabel* label) { label->installEventFilter(this); }

void FullTextWatcher::watchFieldsOf(QWidget* root) {
  for (QLineEdit* field : root->findChildren<QLineEdit*>()) watch(field);
}

bool FullTextWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* widget = qobject_cast<QWidget*>(watched);
    QString text;
    // displayText() is what the field displays, so a field with a masking echo mode gives its mask
    // characters here, not the typed text.
    if (auto* field = qobject_cast<QLineEdit*>(watched))
      text = field->displayText();
    else if (auto* label = qobject_cast<QLabel*>(watched))
      text = label->text();
    // A tooltip of the control's own says more than its text.
    if (widget && widget->toolTip().isEmpty() && !text.isEmpty()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, widget);
      return true;
    }
    // Returning false leaves the request to the control, which can then show its own tooltip.
    return false;
  }
  if (event->type() == QEvent::Paint) {
    if (auto* field = qobject_cast<QLineEdit*>(watched)) return paintElided(field);
  }
  return false;
}

bool FullTextWatcher::paintElided(QLineEdit* field) {
  if (field->hasFocus()) return false;
  const QString shown = ShownFieldText(field);
  // Unchanged text means it fits, so false lets the field paint itself as usual. Returning true
  // further down keeps the field's own painting from running over the shortened text.
  if (shown == field->displayText()) return false;
  // The field's own frame and background, then the shortened text where the
  // field would put its first line, in its text colour.
  QPainter painter(field);
  const QStyleOptionFrame option = FrameOption(field);
  // The panel has to come before the text, because it fills the background.
  field->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, field);
  const QRect area = FieldTextRect(field);
  painter.setFont(field->font());
  const QPalette::ColorGroup group = field->isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(field->palette().color(group, QPalette::Text));
  const Qt::Alignment horizontal = field->alignment() & Qt::AlignHorizontal_Mask;
  painter.drawText(area, static_cast<int>(horizontal | Qt::AlignVCenter), shown);
  return true;
}

}  // namespace orb
