#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "diagnostics/BackgroundDiagnosis.h"
#include "model/Global.h"
#include "model/LawSettings.h"
#include "session/StepDiagnostics.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace orb {

class DiagnosticsCharts;
class TwinRunPanel;
class SceneFileDialogs;
class UserPrompts;

// The Diagnostics window: the figures of the scene as it runs (energies,
// energy drift since the run started and since the scene was loaded,
// momentum, centre, closest pair, whether the law conserves energy and
// momentum here), plots of them over the steps and their export as CSV.
// Not modal. While it is shown it takes a copy of the state a few times a
// second and diagnoses it on another thread, so a run never waits for it;
// hidden, it computes nothing.
class DiagnosticsWindow : public QWidget {
  Q_OBJECT
 public:
  // A window on state g with the law settings from `settings`, recording
  // into `series` (which its owner empties when another scene is loaded),
  // asking through prompts and dialogs; a top-level window owned by parent.
  DiagnosticsWindow(const Global& g, std::function<LawSettings()> settings, StepDiagnostics& series,
                    UserPrompts& prompts, SceneFileDialogs& dialogs, QWidget* parent);

  // Another scene was loaded: both drifts are measured from the state as it
  // stands now.
  void noteSceneLoaded();
  // A run starts from the state as it stands: the run's drift is measured from it.
  void noteRunStarted();

  // Starts a diagnosis when none is running and takes finished figures in,
  // as the window's timer does.
  void sample();
  // Waits for the diagnosis under way, if any, and shows its figures; for
  // tests and the export, which must see the state as it stands.
  void finishSampling();

  // The step count of the figures shown; -1 before the first.
  std::int64_t shownStep() const { return shownStep_; }
  // The run's recorded series (the workspace's).
  const StepDiagnostics& series() const { return series_; }
  // The "Twin run" part.
  TwinRunPanel* twinRun() const { return twins_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct Reference {
    std::optional<BackgroundDiagnosis::Scene> pending;  // the state to measure from, until diagnosed
    std::optional<SceneDiagnostics> figures;
  };
  void startJob();
  void takeIn(std::vector<SceneDiagnostics> figures);
  void showFigures(const SceneDiagnostics& d);
  void exportCsv();
  // Asks for a file and writes plot i there (0 drift, 1 kinetic, 2 closest distance).
  void savePlot(int i);

  const Global& g_;
  std::function<LawSettings()> settings_;
  UserPrompts& prompts_;
  SceneFileDialogs& dialogs_;
  BackgroundDiagnosis diagnosis_;
  // What the job under way holds after the current state: the load
  // reference, the run reference.
  bool jobHasLoad_ = false, jobHasRun_ = false;
  bool jobIsStale_ = false;  // started before the last load
  std::int32_t jobStep_ = 0;
  Reference loaded_, runStart_;
  StepDiagnostics& series_;
  std::int64_t shownStep_ = -1;

  QTimer* timer_;
  QLabel* step_;
  QLabel* kinetic_;
  QLabel* potential_;
  QLabel* total_;
  QLabel* driftRun_;
  QLabel* driftLoaded_;
  QLabel* momentum_;
  QLabel* centre_;
  QLabel* closest_;
  QLabel* verdict_;
  DiagnosticsCharts* charts_;
  TwinRunPanel* twins_;
  QPushButton* export_;
  QComboBox* every_;
};

}  // namespace orb
