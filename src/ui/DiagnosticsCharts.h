#pragma once

#include <array>

#include <QWidget>

#include "session/StepDiagnostics.h"

class QChartView;
class QLineSeries;
class QValueAxis;

namespace orb {

// Three plots over the steps of the run's recorded series: the relative
// energy drift since the run started, the kinetic energy and the closest
// distance, on axes with round ticks (whole steps; a distance never below 0). Dragging over a plot zooms its step axis, a right click zooms
// back out; a plot not zoomed follows the whole series. Values that are not
// finite are left out of the plot (the figures and the export show them).
class DiagnosticsCharts : public QWidget {
  Q_OBJECT
 public:
  explicit DiagnosticsCharts(QWidget* parent = nullptr);

  // Plots the series as it stands.
  void plot(const StepDiagnostics& series);
  // Writes plot i as a picture: PNG or SVG by the name's ending; false when it cannot be written.
  bool save(int i, const QString& path) const;
  // The view of plot i.
  QChartView* view(int i) const { return plots_[i].view; }
  // Number of points in plot i (0 drift, 1 kinetic, 2 closest distance).
  int pointCount(int i) const;

 private:
  struct Plot {
    QChartView* view = nullptr;
    QLineSeries* line = nullptr;
    QValueAxis* steps = nullptr;
    QValueAxis* values = nullptr;
  };
  std::array<Plot, 3> plots_;
};

}  // namespace orb
