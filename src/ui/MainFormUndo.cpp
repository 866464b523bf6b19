// Undo and redo of the scene's changes, the run's history and the question
// before unsaved work is replaced or closed. The workspace keeps the states
// and puts the scene back; the window shows it and redraws, leaving the memo
// and the law's controls as the user set them.
#include <utility>

#include <QAction>
#include <QLineEdit>
#include <QCheckBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "ui/CanvasWidget.h"
#include "ui/DoubleClickLabel.h"
#include "ui/EditDlg.h"
#include "ui/HistoryWindow.h"
#include "ui/SamplesMenu.h"
#include "ui/MainForm.h"
#include "ui/ParameterField.h"
#include "ui/RunStatusLine.h"
#include "ui/SceneNameText.h"
#include "ui/SessionMessageBox.h"
#include "ui/UserPrompts.h"

namespace orb {

namespace {

// A change's name inside a menu item's text: an & of a file name is shown,
// not taken for the item's Alt letter.
QString MenuText(QString name) { return name.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

std::string TMainForm::memoBytes() const { return Comment->toPlainText().toStdString(); }

FieldTexts TMainForm::fieldTexts() const {
  FieldTexts texts;
  texts.dt = EditDT->text().toStdString();
  for (std::size_t i = 0; i < LawParameterCount; ++i) texts.parameters[i] = groupFields_[i]->text().toStdString();
  return texts;
}

void TMainForm::setEditDialog(TEditDlg* dialog) {
  if (editDialog_) disconnect(editDialog_, nullptr, this, nullptr);
  editDialog_ = dialog;
  if (!dialog) return;
  connect(dialog, &TEditDlg::changeBegins, this, [this] { undo_.begin(); });
  connect(dialog, &TEditDlg::changeEnds, this, [this](const QString& text) { undo_.end(text); });
}

void TMainForm::connectUndo() {
  QUndoStack& stack = undo_.stack();
  const auto showUndo = [this, &stack] {
    Undo1->setText(stack.canUndo() ? QStringLiteral("&Undo %1").arg(MenuText(stack.undoText())) : QStringLiteral("&Undo"));
    // During a run, undo stops it and undoes the run.
    Undo1->setEnabled(stack.canUndo() || work_.Running());
  };
  const auto showRedo = [this, &stack] {
    Redo1->setText(stack.canRedo() ? QStringLiteral("&Redo %1").arg(MenuText(stack.redoText())) : QStringLiteral("&Redo"));
    Redo1->setEnabled(stack.canRedo() && !work_.Running());
  };
  connect(&stack, &QUndoStack::indexChanged, this, [showUndo, showRedo] {
    showUndo();
    showRedo();
  });
  connect(&stack, &QUndoStack::cleanChanged, this, &TMainForm::updateModified);
  connect(&undo_, &SceneUndo::oldestDropped, this, [this] {
    UndoDropped->setText(QStringLiteral("&Oldest changes dropped (at most %1 kept)").arg(undo_.entryLimit()));
    UndoDropped->setVisible(true);
  });
  connect(Undo1, &QAction::triggered, this, &TMainForm::Undo1Click);
  connect(Redo1, &QAction::triggered, this, &TMainForm::Redo1Click);
  connect(History1, &QAction::triggered, this, &TMainForm::History1Click);
  showUndo();
  showRedo();
}

void TMainForm::restoreScene(const SceneSnapshot& s) {
  // The memo and the law's controls stay as the user set them.
  ShowSessionMessage(prompts_, this, work_.Restore(s));
  refreshAfterRestore(s.fields);
}

void TMainForm::setLawSettings(const LawSettings& s) {
  (s.formula == Formula::PES ? PolyExpSum : s.formula == Formula::PE ? PolyExpon : Exponential)->setChecked(true);
  CheckBox1->setChecked(s.LeaveOutT1);
  CheckBox2->setChecked(s.LeaveOutT2);
  CheckBox3->setChecked(s.LeaveOutT3);
  (s.mode == DisplayMode::Taoscope ? Taoscope : Gravoscope)->setChecked(true);
  Cool->setChecked(s.Cool);
}

void TMainForm::refreshAfterRestore(const FieldTexts& fields) {
  Go->setEnabled(!g_.SpiralMode);
  setNull00Enabled(!g_.SpiralMode);
  ShowFromStart(FName, DisplayName(g_.SceneFileName));
  // The counter label changes only while it shows the count.
  if (g_.ShowTime) LTime->setText(QString::number(g_.StepCount));
  // The fields as they were: start-up, for one, leaves the scene's time step
  // in EditDT while Dt is the start-up one.
  ShowFromStart(EditDT, QString::fromStdString(fields.dt));
  for (std::size_t i = 0; i < LawParameterCount; ++i)
    ShowFromStart(groupFields_[i], QString::fromStdString(fields.parameters[i]));
  shownFields_ = fields;
  FillListing();
  statusLine_->refresh();
  if (g_.SpiralMode)
    drawSpiral();
  else
    drawTaons();
  canvas_->present();
}

bool TMainForm::sceneModified() const { return work_.Running() || !undo_.stack().isClean(); }

void TMainForm::updateModified() { setWindowModified(sceneModified()); }

bool TMainForm::maybeSaveChanges() {
  if (!sceneModified()) return true;
  const SaveOffer offer = work_.OfferBeforeReplacing();
  if (offer == SaveOffer::Nothing) return true;
  const QString question =
      offer == SaveOffer::SaveAs
          ? QStringLiteral("Save changes to the scene? It has no file name yet: Save asks for one.")
          : QStringLiteral("Save changes to \"%1\"?").arg(DisplayName(g_.SceneFileName));
  switch (prompts_.askSaveChanges(this, question)) {
    case SaveChoice::Discard:
      return true;
    case SaveChoice::Cancel:
      return false;
    case SaveChoice::Save:
      break;
  }
  // A scene with no file of its own is saved under a name the user chooses;
  // Save As cancelled or failed keeps everything as it is, as a failed Save does.
  if (offer == SaveOffer::SaveAs || savesUnderAnotherName()) {
    if (!SaveSceneAs()) return false;
  } else {
    const Outcome<SaveResult> saved = session_.Save();
    ShowSessionMessage(prompts_, this, saved.message);
    if (saved.result != SaveResult::Saved) return false;
  }
  undo_.stack().setClean();
  return true;
}

void TMainForm::afterStopping(std::function<void()> action) {
  if (!work_.Running()) {
    action();
    return;
  }
  afterRun_ = std::move(action);
  if (!g_.Stopped) GoClick();
}

void TMainForm::finishRun(std::int64_t steps) {
  work_.FinishRun(steps);
  undo_.end((steps == 1 ? QStringLiteral("Run of %1 step") : QStringLiteral("Run of %1 steps"))
                .arg(QLocale(QLocale::English).toString(static_cast<qlonglong>(steps))));
  updateModified();
  if (historyWindow_) History1Click();
  Redo1->setEnabled(undo_.stack().canRedo());
  Undo1->setEnabled(undo_.stack().canUndo());
  if (afterRun_) std::exchange(afterRun_, {})();
}

void TMainForm::startRunRecord() {
  work_.BeginRun();
  undo_.begin();
  if (historyWindow_) historyWindow_->setSteps({});
  Undo1->setEnabled(true);
  Redo1->setEnabled(false);
  updateModified();
}

void TMainForm::Undo1Click() {
  afterStopping([this] { undo_.undo(); });
}

void TMainForm::Redo1Click() {
  if (!work_.Running()) undo_.redo();
}

void TMainForm::History1Click() {
  if (!historyWindow_) {
    historyWindow_ = new HistoryWindow(this);
    connect(historyWindow_, &HistoryWindow::stepChosen, this, &TMainForm::goToHistoryStep);
    connect(historyWindow_, &HistoryWindow::settingsChosen, this, &TMainForm::useHistorySettings);
  }
  std::vector<HistoryWindow::Step> steps;
  const std::vector<RunHistory::Entry>& entries = work_.History().Entries();
  steps.reserve(entries.size());
  for (const RunHistory::Entry& e : entries) steps.push_back({e.scene.StepCount, e.scene.law});
  historyWindow_->setSteps(std::move(steps));
  historyWindow_->setEventStep(stopEvent_ ? std::optional<std::int32_t>(static_cast<std::int32_t>(stopEvent_->step))
                                          : std::nullopt);
  historyWindow_->show();
  historyWindow_->raise();
}

void TMainForm::goToHistoryStep(int index) {
  // The window shows no timeline during a run; the history is the last run's.
  const std::vector<RunHistory::Entry>& entries = work_.History().Entries();
  if (work_.Running() || index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
  const SceneSnapshot& s = entries[static_cast<std::size_t>(index)].scene;
  undo_.begin();
  restoreScene(s);
  undo_.end(QStringLiteral("Go to Step %1").arg(s.StepCount));
}

void TMainForm::useHistorySettings(int index) {
  // Only the controls change, as if the user had set them; a run going on
  // takes them from its next step.
  const std::vector<RunHistory::Entry>& entries = work_.History().Entries();
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
  setLawSettings(entries[static_cast<std::size_t>(index)].scene.law);
}

}  // namespace orb
