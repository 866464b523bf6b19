#pragma once

#include <cstdint>
#include <functional>

#include <QElapsedTimer>
#include <QStatusBar>
#include <QString>

#include "model/Extended.h"
#include "model/LawSettings.h"

class QLabel;
class QTimer;

namespace orb {

// What the status line shows of a run.
struct RunStatus {
  std::int32_t stepCount = 0;
  Extended time = 0;  // the sum of the time steps of the steps made (SimulatedTime)
  LawSettings settings;
  bool running = false;
  int threads = 0;  // threads the last step ran on; shown while running when 1 or more
};

// The status line under the main window's bottom panel: step count,
// simulated time (the sum of the steps' Dt), steps per second while a run
// goes ("held" while no step was made since the last look, as when a dialog
// holds the run), formula and display mode. It asks its source a few times a second, so a run's
// steps pay nothing for it, and shows the same whatever the time label shows.
class RunStatusLine : public QStatusBar {
  Q_OBJECT
 public:
  // A status line that reads the figures from `source`; it starts asking at once.
  explicit RunStatusLine(std::function<RunStatus()> source, QWidget* parent = nullptr);

  // Reads the source and shows its figures now, as the timer does.
  void refresh();
  // The text shown.
  QString text() const;

  // The line's height in pixels: one line of the window's font.
  static constexpr int kHeight = 18;

  // The text for a status; stepsPerSecond below 0 leaves the rate out, 0
  // says the run is held.
  static QString describe(const RunStatus& status, double stepsPerSecond);

 private:
  std::function<RunStatus()> source_;
  QLabel* label_;
  QTimer* timer_;
  // The step count and time of the last refresh during a run, for the rate.
  QElapsedTimer sinceLast_;
  std::int32_t lastCount_ = 0;
  bool lastRunning_ = false;
  double rate_ = -1;
};

}  // namespace orb
