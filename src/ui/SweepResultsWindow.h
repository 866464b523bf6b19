#pragma once

#include <QWidget>

#include "session/SweepResults.h"

class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QStackedWidget;
class QValueAxis;

namespace orb {

class SweepMapView;

// File > "Open Sweep Results...": a sweep's results.csv as a map. The two
// keys for the axes and the column for the colour are chosen above it;
// with one key ("(none)" for the second) it is a line plot. A click on a
// cell or a point asks the main window to open that point's scene with its
// formula, mode and Cool (pointChosen).
class SweepResultsWindow : public QWidget {
  Q_OBJECT
 public:
  SweepResultsWindow(SweepTable table, QWidget* parent);

  const SweepTable& table() const { return table_; }
  const SweepMap& map() const { return map_; }
  // The choices, as the combo boxes hold them: key indexes (yKey -1 for
  // none) and an index into the table's figures.
  void choose(int xKey, int yKey, int figure);
  // The row a click at the map's cell (x, y) chooses, as a click does; -1 for an empty cell.
  int clickCell(int x, int y);
  bool showsLine() const;

 signals:
  void pointChosen(int row);

 private:
  void rebuild();

  SweepTable table_;
  SweepMap map_;
  QComboBox* xKey_;
  QComboBox* yKey_;
  QComboBox* figure_;
  QStackedWidget* plots_ = nullptr;
  SweepMapView* mapView_;
  QChartView* lineView_;
  QLineSeries* line_;
  QScatterSeries* dots_;
  QValueAxis* xAxis_;
  QValueAxis* yAxis_;
  QLabel* hint_;
};

}  // namespace orb
