#pragma once

#include <array>

#include <QAbstractTableModel>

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
  using QAbstractTableModel::QAbstractTableModel;

  // FillListing: takes the positions or velocities (by ListVelocities) of
  // every slot from the state and announces the whole table as changed.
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
  std::array<Row, MaxTaons> rows_{};
  bool velocities_ = false;
};

}  // namespace orb
