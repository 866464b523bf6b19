#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QDialog>

#include "model/LawSettings.h"

class QLabel;
class QPushButton;
class QSlider;

namespace orb {

// View > "History...": the last run's timeline as a slider over the steps
// its history kept, with the first and last step at the ends and the chosen
// one between, and the law settings in force at the chosen step; "Go to
// Step" asks the main window to put the scene in that state, "Use These
// Settings" to set its controls so. It keeps only the step numbers and
// settings; the window keeps the states.
class HistoryWindow : public QDialog {
  Q_OBJECT
 public:
  // A kept step: its step counter value and the settings the next step took.
  struct Step {
    std::int32_t count;
    LawSettings law;
  };

  explicit HistoryWindow(QWidget* parent = nullptr);

  // Shows the timeline of the kept steps (ascending); empty: no run yet.
  void setSteps(std::vector<Step> steps);
  // The chosen position on the timeline.
  int chosenIndex() const;
  void choose(int index);
  // The step the run stopped at by its condition (View > "Stop When..."):
  // "Go to Event" chooses it and goes there at once.
  void setEventStep(std::optional<std::int32_t> step);

 signals:
  // "Go to Step" with the position chosen on the timeline.
  void stepChosen(int index);
  // "Use These Settings" with the position chosen on the timeline.
  void settingsChosen(int index);

 private:
  void showChosen();

  std::vector<Step> steps_;
  QSlider* timeline_;
  QLabel* first_;
  QLabel* chosen_;
  QLabel* last_;
  QLabel* settings_;
  QPushButton* goTo_;
  QPushButton* useSettings_;
  QPushButton* goToEvent_;
  int eventIndex_ = -1;
};

}  // namespace orb
