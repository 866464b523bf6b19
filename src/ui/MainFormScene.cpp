// The scene commands of the main window: New (the taon editor), Open, Save,
// Save As and the velocity reset.
#include <algorithm>

#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include "storage/CommentFile.h"
#include "storage/SceneFile.h"
#include "storage/SceneRecord.h"
#include "storage/StartFile.h"
#include "ui/CanvasWidget.h"
#include "ui/DesignStyle.h"
#include "ui/DoubleClickLabel.h"
#include "ui/EditDlg.h"
#include "ui/MainForm.h"
#include "ui/SceneNameText.h"
#include "ui/UserPrompts.h"

namespace orb {

void TMainForm::New1Click() {
  if (!editDialog_) return;
  // Whatever the editor wrote into the state stays, also when it is cancelled.
  if (editDialog_->exec() != QDialog::Accepted) return;

  g_.SpiralMode = 0;
  Go->setEnabled(true);
  // Also during a run; the reset then does nothing, since the run is going.
  setNull00Enabled(true);
  ShowFromStart(FName, DisplayName(g_.SceneFileName));
  // A run goes on counting from its own count at its next step.
  g_.StepCount = 0;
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

  // The file is read before anything changes: a file that cannot be opened
  // or is short leaves the scene, its name and the start file as they were,
  // so that a later Save cannot write over the file that failed to open.
  SceneRecord record;
  if (const IoResult read = ReadSceneRecord(path, record); !read.ok()) {
    showIoError(read.error);
    return;
  }

  // Text typed for the current scene is offered for saving under its own
  // name before the new scene's commentary replaces it.
  askBeforeCommentIsReplaced(CommentFileName(path));

  // The start file names the scene before the scene is taken in: when it
  // cannot be written, the command ends with nothing changed.
  const std::string previousName = g_.SceneFileName;
  const std::string previousEntry = g_.StartEntry;
  g_.SceneFileName = path;
  if (const IoResult started = WriteStartFile(startFile(), g_); !started.ok()) {
    g_.SceneFileName = previousName;
    g_.StartEntry = previousEntry;
    showIoError(started.error);
    return;
  }

  g_.SpiralMode = 0;
  Go->setEnabled(true);
  setNull00Enabled(true);
  ShowFromStart(FName, DisplayName(g_.SceneFileName));
  // During a run the new scene is stepped from its next step on.
  UnpackScene(record, g_);
  g_.StepCount = 0;
  LTime->setText(QStringLiteral("0"));
  drawTaons();
  canvas_->present();
  FillListing();
  ShowParameters();
  LoadComment();
}

void TMainForm::Save1Click() {
  if (g_.SpiralMode) return;
  if (const IoResult written = WriteSceneFile(g_.SceneFileName, g_); !written.ok()) showIoError(written.error);
}

void TMainForm::Saveas1Click() {
  if (!g_.SpiralMode) SaveSceneAs();
}

void TMainForm::SaveSceneAs() {
  const QString chosen = dialogs_.chooseSceneToSave(this);
  if (chosen.isEmpty()) return;
  const std::string path = FileSystemName(chosen);
  // The chosen name becomes the scene's only once the scene is in it: a
  // failed write leaves the name of the file the scene really came from.
  if (const IoResult written = WriteSceneFile(path, g_); !written.ok()) {
    showIoError(written.error);
    return;
  }
  g_.SceneFileName = path;
  ShowFromStart(FName, DisplayName(g_.SceneFileName));
  if (const IoResult started = WriteStartFile(startFile(), g_); !started.ok()) showIoError(started.error);
}

void TMainForm::Null00Click() {
  if (g_.SpiralMode || !g_.Stopped) return;
  const int count = std::min(g_.TaonCount, MaxTaons);
  for (int k = 1; k <= count; ++k) {
    g_.U[k] = g_.V[k] = g_.W[k] = 0;
    g_.UNext[k] = g_.VNext[k] = g_.WNext[k] = 0;
  }
  Null00->setText(QStringLiteral("Yes Null"));
  QPalette palette = Null00->palette();
  palette.setColor(QPalette::ButtonText, ToQColor(colour::Maroon));
  Null00->setPalette(palette);
  FillListing();
  // Cancelled, the velocities stay zero in the state and unsaved.
  SaveSceneAs();
}

}  // namespace orb
