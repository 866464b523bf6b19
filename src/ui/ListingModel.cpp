#include "ui/ListingModel.h"

#include "ui/LocaleNumbers.h"

namespace orb {

namespace {
constexpr const char* kPositionHeaders[3] = {"X", "Y", "Z"};
constexpr const char* kVelocityHeaders[3] = {"u(x)", "u(y)", "u(z)"};
// The view hears of a refill at most 20 times a second: repainting the table
// costs as much as several steps, and faster changing numbers cannot be read.
constexpr int kRefreshMs = 50;
}  // namespace

ListingModel::ListingModel(QObject* parent) : QAbstractTableModel(parent) {
  frameEnd_.setSingleShot(true);
  connect(&frameEnd_, &QTimer::timeout, this, &ListingModel::announce);
}

void ListingModel::announce() {
  sinceAnnounced_.restart();
  emit dataChanged(index(0, 0), index(MaxTaons - 1, 2), {Qt::DisplayRole});
}

void ListingModel::fill(const Global& g) {
  const bool velocities = g.ListVelocities != 0;
  for (int k = 1; k <= MaxTaons; ++k) {
    Row& row = rows_[k - 1];
    row.present = k <= g.TaonCount && g.TaonPresent[k];
    if (!row.present) continue;
    if (velocities) {
      row.value[0] = g.U[k];
      row.value[1] = g.V[k];
      row.value[2] = g.W[k];
    } else {
      row.value[0] = g.X[k];
      row.value[1] = g.Y[k];
      row.value[2] = g.Z[k];
    }
  }
  if (velocities != velocities_) {
    velocities_ = velocities;
    emit headerDataChanged(Qt::Horizontal, 0, 2);
  }
  // A run refills the table after every step.
  if (frameEnd_.isActive()) return;
  if (!sinceAnnounced_.isValid() || sinceAnnounced_.elapsed() >= kRefreshMs)
    announce();
  else
    frameEnd_.start(static_cast<int>(kRefreshMs - sinceAnnounced_.elapsed()));
}

QString ListingModel::cellText(int column, int row) const {
  if (row == 0) return column == 0 ? QString() : headerData(column - 1, Qt::Horizontal).toString();
  if (column == 0) return headerData(row - 1, Qt::Vertical).toString();
  return data(index(row - 1, column - 1)).toString();
}

int ListingModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : MaxTaons; }

int ListingModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant ListingModel::data(const QModelIndex& index, int role) const {
  // The tooltip gives the whole text of a cell too narrow for it.
  if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid()) return {};
  const Row& row = rows_[index.row()];
  return row.present ? NumberToText(row.value[index.column()]) : QString();
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return QString::number(section + 1);
  if (section < 0 || section > 2) return {};
  return QString::fromLatin1(velocities_ ? kVelocityHeaders[section] : kPositionHeaders[section]);
}

}  // namespace orb
