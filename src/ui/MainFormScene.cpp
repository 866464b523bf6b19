// The scene commands of the main window: New (the taon editor), Open, Save,
// Save As and the velocity reset. The session does the file work; the window
// asks for the names and refreshes.
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include "session/NonFiniteTaons.h"
#include "session/SweepResults.h"
#include "ui/CanvasWidget.h"
#include "ui/DesignStyle.h"
#include "ui/DoubleClickLabel.h"
#include "ui/EditDlg.h"
#include "ui/MainForm.h"
#include "ui/ResetButton.h"
#include "ui/SamplesMenu.h"
#include "ui/SightMenu.h"
#include "view/ViewControls.h"
#include "ui/SceneNameText.h"
#include "ui/SessionMessageBox.h"
#include "ui/SweepResultsWindow.h"
#include "ui/UserPrompts.h"

namespace orb {

void TMainForm::New1Click() {
  if (!editDialog_) return;
  // No question first: the editor replaces nothing. Whatever it wrote into
  // the state stays, also when it is cancelled; each of its changes is an
  // undo entry of its own, and its OK writes a new file.
  if (editDialog_->exec() != QDialog::Accepted) return;

  undo_.begin();
  session_.TakeInEditedScene();
  showTakenInScene();
  // The editor's OK wrote the scene to its file.
  undo_.end(QStringLiteral("New"));
  if (!undo_.changing()) undo_.stack().setClean();
  ShowSessionMessage(prompts_, this, NonFiniteTaonsNotice(g_));
}

void TMainForm::showTakenInScene() {
  sceneLoaded();
  Go->setEnabled(true);
  // Also during a run; the reset then does nothing, since the run is going.
  setNull00Enabled(true);
  ShowFromStart(FName, DisplayName(g_.SceneFileName));
  LTime->setText(QStringLiteral("0"));
  drawTaons();
  canvas_->present();
  FillListing();
  ShowParameters();
}

void TMainForm::Open1Click() {
  if (!maybeSaveChanges()) return;
  const QString chosen = dialogs_.chooseSceneToOpen(this);
  if (chosen.isEmpty()) return;
  openScene(chosen);
}

void TMainForm::SamplesClick(int index) {
  if (!maybeSaveChanges()) return;
  const SampleCatalog& catalog = samplesMenu_->catalog();
  if (index < 0 || static_cast<std::size_t>(index) >= catalog.samples.size()) return;
  const SampleScene& sample = catalog.samples[static_cast<std::size_t>(index)];
  openSceneWith(catalog.pathOf(sample), sample.law);
}

void TMainForm::OpenSweep1Click() {
  const QString chosen =
      dialogs_.chooseFileToOpen(this, QStringLiteral("Open Sweep Results"), QStringLiteral("Sweep results (*.csv)"));
  if (chosen.isEmpty()) return;
  std::string error;
  std::optional<SweepTable> table = ReadSweepResults(FileSystemName(chosen), error);
  if (!table) {
    prompts_.showError(this, QString::fromStdString(error));
    return;
  }
  delete sweepResults_;
  sweepResults_ = new SweepResultsWindow(std::move(*table), this);
  connect(sweepResults_, &SweepResultsWindow::pointChosen, this, &TMainForm::openSweepPoint);
  sweepResults_->show();
  sweepResults_->raise();
}

void TMainForm::openSweepPoint(int row) {
  if (!sweepResults_ || !maybeSaveChanges()) return;
  const SweepTable& table = sweepResults_->table();
  const SweepPoint point = PointOfRow(table, row);
  // With the sweep's base scene the point opens as its run started, to be
  // replayed and rewound; results made without one give the final scene.
  std::optional<SceneRecord> start;
  if (!table.base.empty()) {
    std::string error;
    start = PointStart(table, row, error);
    if (!start) {
      prompts_.showError(this, QString::fromStdString(error));
      return;
    }
  }
  openSceneWith(point.path, point.law, start);
  // The point file holds the point's final state: the start opened under its
  // name must not be saved over it.
  if (start && g_.SceneFileName == point.path) replayedPointFile_ = point.path;
}

void TMainForm::openScene(const QString& chosen) { openSceneFile(FileSystemName(chosen)); }

void TMainForm::openSceneFile(const std::string& path) { openSceneWith(path, std::nullopt); }

void TMainForm::openSceneWith(const std::string& path, const std::optional<LawSettings>& law,
                              const std::optional<SceneRecord>& record) {
  replayedPointFile_.clear();
  SceneToOpen scene;
  if (const Outcome<OpenResult> read = session_.ReadSceneToOpen(path, scene); read.result != OpenResult::Read) {
    ShowSessionMessage(prompts_, this, read.message);
    return;
  }
  if (record) scene.record = *record;
  // Text typed for the current scene is offered for saving under its own
  // name before the new scene's commentary replaces it.
  askBeforeCommentIsReplaced(path);
  undo_.begin();
  if (const Outcome<OpenResult> taken = session_.TakeInScene(scene); taken.result != OpenResult::Opened) {
    undo_.end({});  // nothing changed
    ShowSessionMessage(prompts_, this, taken.message);
    return;
  }
  // Within the Open's undo entry, so that undo puts the controls back too.
  if (law) setLawSettings(*law);
  // The view is kept across Open unless "Fit on Open" is ticked.
  if (sight_->fitOnOpen()) FitScene(g_, drawingArea());
  showTakenInScene();
  LoadComment();
  undo_.end(QStringLiteral("Open %1").arg(DisplayName(g_.SceneFileName)));
  if (!undo_.changing()) undo_.stack().setClean();
  ShowSessionMessage(prompts_, this, NonFiniteTaonsNotice(g_));
}

bool TMainForm::savesUnderAnotherName() const {
  return samplesMenu_->holds(g_.SceneFileName) ||
         (!replayedPointFile_.empty() && g_.SceneFileName == replayedPointFile_);
}

void TMainForm::Save1Click() {
  if (savesUnderAnotherName()) {
    Saveas1Click();
    return;
  }
  // A file that could not be read, or that another program changed since,
  // is replaced only when the user says so.
  if (const Outcome<SaveCheck> check = session_.CheckBeforeSave(); check.result != SaveCheck::Clear) {
    if (!prompts_.askYesNoDefaultNo(this, QString::fromStdString(check.message.text))) return;
  }
  const Outcome<SaveResult> saved = session_.Save();
  if (saved.result == SaveResult::Saved && !work_.Running()) undo_.stack().setClean();
  ShowSessionMessage(prompts_, this, saved.message);
}

void TMainForm::Saveas1Click() {
  if (session_.SavesAllowed()) SaveSceneAs();
}

bool TMainForm::SaveSceneAs() {
  const QString chosen = dialogs_.chooseSceneToSave(this);
  if (chosen.isEmpty()) return false;
  const Outcome<SaveResult> saved = session_.SaveAs(FileSystemName(chosen));
  // A failed scene write keeps the old name; a failed start file does not.
  if (saved.result == SaveResult::Saved || saved.result == SaveResult::StartFileNotWritten)
    ShowFromStart(FName, DisplayName(g_.SceneFileName));
  if (saved.result == SaveResult::Saved && !work_.Running()) undo_.stack().setClean();
  ShowSessionMessage(prompts_, this, saved.message);
  return saved.result == SaveResult::Saved;
}

void TMainForm::Null00Click() {
  undo_.begin();
  const ResetResult reset = session_.ResetVelocities();
  undo_.end(QStringLiteral("Velocity Reset"));
  if (reset != ResetResult::VelocitiesZeroed) return;
  Null00->setText(QStringLiteral("Yes Null"));
  SetEnabledCaptionColour(Null00, ToQColor(colour::Maroon));
  FillListing();
  // Cancelled, the velocities stay zero in the state and unsaved.
  SaveSceneAs();
}

}  // namespace orb
