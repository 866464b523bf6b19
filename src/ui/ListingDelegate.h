#pragma once

#include <QStyledItemDelegate>

namespace orb {

// Draws the cells of the listing: the cell's background and selection as the
// style draws them, then its text on one line, elided as the view's elide mode
// says when it is wider than the cell, in the palette's text colour. The same picture as the standard delegate's for one
// line of plain text, without its text layout (measured, cut to size and laid
// out again for every cell at every repaint), which made a repaint of the
// listing during a run cost as much as several steps.
class ListingDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace orb
