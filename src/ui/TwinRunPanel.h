#pragma once

#include <functional>
#include <vector>

#include <QGroupBox>

#include "model/Global.h"
#include "model/LawSettings.h"
#include "session/TwinRun.h"

class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QValueAxis;

namespace orb {

// The Diagnostics window's "Twin run": a copy of the scene as it stands and
// its twin, one value of one taon moved by N units in the last place, are
// stepped in lockstep under the window's law settings on engines of their
// own (the scene itself is not touched); the plot shows
// log10_position_distance against the step, and the line under it the
// slope fitted over the growth (FitGrowth) and how it was fitted. The run
// processes the window's events between rows, and "Stop" ends it.
class TwinRunPanel : public QGroupBox {
  Q_OBJECT
 public:
  TwinRunPanel(const Global& g, std::function<LawSettings()> settings, QWidget* parent);

  // The choices, as the controls hold them: taon 1..60, quantity 0..5 (x y z u v w).
  void choose(int taon, int quantity, int ulps, int steps, int every);
  // Runs (or, during a run, stops) as the button does.
  void runOrStop();
  // The rows of the last run, and its fit.
  const std::vector<TwinDivergence>& rows() const { return rows_; }
  const GrowthFit& fit() const { return fit_; }
  QString resultText() const;
  int pointCount() const;

 private:
  void run();
  void plot();

  const Global& g_;
  std::function<LawSettings()> settings_;
  std::vector<TwinDivergence> rows_;
  GrowthFit fit_;
  bool running_ = false, stopAsked_ = false;

  QSpinBox* taon_;
  QComboBox* quantity_;
  QSpinBox* ulps_;
  QSpinBox* steps_;
  QSpinBox* every_;
  QPushButton* run_;
  QChartView* view_;
  QLineSeries* line_;
  QValueAxis* stepAxis_;
  QValueAxis* valueAxis_;
  QLabel* result_;
};

}  // namespace orb
