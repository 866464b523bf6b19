#pragma once

#include <array>

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QTimer>

#include "model/Extended.h"
#include "model/Global.h"

namespace orb {

// The listing `DaonsTable`: one row per taon slot with its position or
// velocity. The column headers are "X", "Y", "Z" or "u(x)", "u(y)", "u(z)",
// the row headers the taon numbers; an absent taon's cells are empty. It
// keeps the numbers of its last filling and forms their text only when a
// cell is shown.
class ListingModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ListingModel(QObject* parent = nullptr);

  // FillListing: takes the positions or velocities (by ListVelocities) of
  // every slot from the state; the table reads them at once, and the view
  // hears of the change in one dataChanged for the whole table, at most 20
  // times a second (a refill within that time is announced at its end).
  void fill(const Global& g);

  // The text of the grid cell (column, row) as the design's 4 x 61 grid
  // numbers them: row 0 the headers, column 0 the taon numbers, the corner empty.
  QString cellText(int column, int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  struct Row {
    bool present = false;
    Extended value[3] = {0, 0, 0};
  };
  void announce();

  std::array<Row, MaxTaons> rows_{};
  bool velocities_ = false;
  QElapsedTimer sinceAnnounced_;
  QTimer frameEnd_;
};

}  // namespace orb
