#pragma once

#include <array>

#include <QAbstractTableModel>
#include <QString>

#include "model/Global.h"

namespace orb {

// The editor's table `DaonsTable` as text cells, numbered as the design's
// 4 x 61 grid: row 0 and column 0 are header cells that can be neither
// selected nor edited, the other cells are read-only values.
class EditorTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int Rows = MaxTaons + 1;
  static constexpr int Columns = 4;

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The text of cell (column, row).
  QString cell(int column, int row) const { return cells_[row][column]; }
  // Sets the text of cell (column, row); the view hears of a real change only.
  void setCell(int column, int row, const QString& text);

 private:
  std::array<std::array<QString, Columns>, Rows> cells_{};
};

}  // namespace orb
