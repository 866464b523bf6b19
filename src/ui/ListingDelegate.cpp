#include "ui/ListingDelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace orb {

// As QCommonStyle draws an item view's item (CE_ItemViewItem) that has
// neither check mark nor icon, with the text drawn straight by the painter.
void ListingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();

  painter->save();
  painter->setClipRect(opt.rect, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

  const bool selected = (opt.state & QStyle::State_Selected) != 0;
  const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                          : QPalette::Inactive;
  if (!opt.text.isEmpty()) {
    // Where the style's text layout puts one line: the style's margin on
    // either side, a line as high as the font's ascent and descent aligned in
    // what is left, the baseline an ascent below the line's top.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    const QFontMetricsF metrics(opt.font);
    // A number wider than its cell ends in "…" where the view elides, as the
    // standard delegate does; the tooltip has the whole text.
    const qreal width = metrics.horizontalAdvance(opt.text);
    const QString text = opt.textElideMode != Qt::ElideNone && width > textRect.width()
                             ? metrics.elidedText(opt.text, opt.textElideMode, textRect.width())
                             : opt.text;
    const bool left = QStyle::visualAlignment(opt.direction, opt.displayAlignment) & Qt::AlignLeft;
    const QSizeF line(left ? 0 : metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent());
    const QRect lineRect = QStyle::alignedRect(opt.direction, opt.displayAlignment, line.toSize(), textRect);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QPointF(lineRect.left(), lineRect.top() + metrics.ascent()), text);
  }

  if (opt.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(opt);
    focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    const QPalette::ColorGroup focusGroup = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    focus.backgroundColor = opt.palette.color(focusGroup, selected ? QPalette::Highlight : QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
  }
  painter->restore();
}

}  // namespace orb
