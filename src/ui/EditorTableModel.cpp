#include "ui/EditorTableModel.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

namespace orb {

int EditorTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Rows; }

int EditorTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

QVariant EditorTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const bool header = index.row() == 0 || index.column() == 0;
  switch (role) {
    case Qt::DisplayRole:
      return cells_[index.row()][index.column()];
    case Qt::ToolTipRole:  // the whole text of a number the column elides
      return cells_[index.row()][index.column()].isEmpty() ? QVariant() : QVariant(cells_[index.row()][index.column()]);
    case Qt::BackgroundRole:
      if (header) return QGuiApplication::palette().button();
      return {};
    case Qt::ForegroundRole:
      // Header cells are disabled so that the cursor never lands on them;
      // their text keeps the normal colour all the same.
      if (header) return QBrush(Qt::black);
      return {};
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

Qt::ItemFlags EditorTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.row() == 0 || index.column() == 0) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void EditorTableModel::setCell(int column, int row, const QString& text) {
  if (cells_[row][column] == text) return;
  cells_[row][column] = text;
  const QModelIndex i = index(row, column);
  emit dataChanged(i, i, {Qt::DisplayRole});
}

}  // namespace orb
