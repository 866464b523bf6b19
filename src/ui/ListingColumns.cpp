#include "ui/ListingColumns.h"

#include <algorithm>

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include "model/Global.h"

namespace orb {

namespace {
// Room either side of a taon number in the row header.
constexpr int kNumberPadding = 6;
}  // namespace

void ShareListingColumns(QTableView* table) {
  QHeaderView* rows = table->verticalHeader();
  QHeaderView* columns = table->horizontalHeader();
  const int numberWidth = rows->fontMetrics().horizontalAdvance(QString::number(MaxTaons)) + 2 * kNumberPadding;
  rows->setFixedWidth(numberWidth);

  // The width the viewport will have: the table less its frame, the row
  // header and, while the rows are taller than the room, the scroll bar.
  const int frame = 2 * table->frameWidth();
  const int rowRoom = table->height() - frame - columns->height();
  const bool scrolls = table->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                       (table->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && rows->length() > rowRoom);
  const int scrollBar = scrolls ? table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table) : 0;
  const int room = std::max(table->width() - frame - numberWidth - scrollBar, 3);
  const int count = table->model() ? table->model()->columnCount() : 0;
  if (count <= 0) return;
  const int share = room / count;
  for (int c = 0; c < count; ++c) columns->resizeSection(c, c + 1 < count ? share : room - share * (count - 1));
}

}  // namespace orb
