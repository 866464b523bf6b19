// The scene commands of the main window: New (the taon editor), Open, Save,
// Save As and the velocity reset. The session does the file work; the window
// asks for the names and refreshes.
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include "storage/CommentFile.h"
#include "ui/CanvasWidget.h"
#include "ui/DesignStyle.h"
#include "ui/DoubleClickLabel.h"
#include "ui/EditDlg.h"
#include "ui/MainForm.h"
#include "ui/SceneNameText.h"
#include "ui/SessionMessageBox.h"
#include "ui/UserPrompts.h"

namespace orb {

void TMainForm::New1Click() {
  if (!editDialog_) return;
  // Whatever the editor wrote into the state stays, also when it is cancelled.
  if (editDialog_->exec() != QDialog::Accepted) return;

  session_.UseEditedScene();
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
  const QString chosen = dialogs_.chooseSceneToOpen(this);
  if (chosen.isEmpty()) return;
  const std::string path = FileSystemName(chosen);

  SceneToOpen scene;
  if (const Outcome<OpenResult> read = session_.ReadSceneToOpen(path, scene); read.result != OpenResult::Read) {
    ShowSessionMessage(prompts_, this, read.message);
    return;
  }
  // Text typed for the current scene is offered for saving under its own
  // name before the new scene's commentary replaces it.
  askBeforeCommentIsReplaced(CommentFileName(path));
  if (const Outcome<OpenResult> taken = session_.TakeInScene(scene); taken.result != OpenResult::Opened) {
    ShowSessionMessage(prompts_, this, taken.message);
    return;
  }
  sceneLoaded();

  Go->setEnabled(true);
  setNull00Enabled(true);
  ShowFromStart(FName, DisplayName(g_.SceneFileName));
  LTime->setText(QStringLiteral("0"));
  drawTaons();
  canvas_->present();
  FillListing();
  ShowParameters();
  LoadComment();
}

void TMainForm::Save1Click() { ShowSessionMessage(prompts_, this, session_.Save().message); }

void TMainForm::Saveas1Click() {
  if (session_.SavesAllowed()) SaveSceneAs();
}

void TMainForm::SaveSceneAs() {
  const QString chosen = dialogs_.chooseSceneToSave(this);
  if (chosen.isEmpty()) return;
  const Outcome<SaveResult> saved = session_.SaveAs(FileSystemName(chosen));
  // A failed scene write keeps the old name; a failed start file does not.
  if (saved.result == SaveResult::Saved || saved.result == SaveResult::StartFileNotWritten)
    ShowFromStart(FName, DisplayName(g_.SceneFileName));
  ShowSessionMessage(prompts_, this, saved.message);
}

void TMainForm::Null00Click() {
  if (session_.ResetVelocities() != ResetResult::VelocitiesZeroed) return;
  Null00->setText(QStringLiteral("Yes Null"));
  QPalette palette = Null00->palette();
  palette.setColor(QPalette::ButtonText, ToQColor(colour::Maroon));
  Null00->setPalette(palette);
  FillListing();
  // Cancelled, the velocities stay zero in the state and unsaved.
  SaveSceneAs();
}

}  // namespace orb
