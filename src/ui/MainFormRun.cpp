// Run control: the Go/Stop button, the run loop and the step counter label.
#include <cstdint>

#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "ui/CanvasWidget.h"
#include "ui/DesignStyle.h"
#include "ui/DoubleClickLabel.h"
#include "ui/LampShape.h"
#include "ui/MainForm.h"
#include "ui/ResetButton.h"
#include "ui/RunFrames.h"
#include "ui/RunStatusLine.h"
#include "ui/SightMenu.h"
#include "ui/StopWhenDialog.h"
#include "ui/UserPrompts.h"
#include "view/TaonRendering.h"
#include "view/ViewControls.h"

namespace orb {

void TMainForm::setGoKind(GoKind kind) {
  goKind_ = kind;
  const bool ok = kind == GoKind::Ok;
  Go->setText(ok ? QStringLiteral("Go") : QStringLiteral("Stop"));
  if (goIcons_[0].isNull()) {
    goIcons_[0] = style()->standardIcon(QStyle::SP_DialogOkButton);
    goIcons_[1] = style()->standardIcon(QStyle::SP_DialogCancelButton);
  }
  Go->setIcon(goIcons_[ok ? 0 : 1]);
  Go->setDefault(ok);
}

void TMainForm::setImagesEnabled(bool enabled) {
  Images->setEnabled(enabled);
  // The submenu's shortcut (F5) goes with it.
  Daons1->setEnabled(enabled);
  Spiral1->setEnabled(enabled);
}

void TMainForm::setNull00Enabled(bool enabled) { Null00->setEnabled(enabled); }

void TMainForm::enterIdleControls() {
  setGoKind(GoKind::Ok);
  ShapeRed->setFill(colour::Maroon);
  ShapeLime->setFill(colour::Lime);
  g_.Stopped = 1;
  setImagesEnabled(true);
  setNull00Enabled(true);
}

void TMainForm::GoClick() {
  if (!g_.Stopped) {
    // Pressed during a run, from inside the run loop's message processing:
    // the loop sees Stopped when that processing returns.
    enterIdleControls();
    return;
  }
  setGoKind(GoKind::Cancel);
  ShapeRed->setFill(colour::Red);
  ShapeLime->setFill(colour::Green);
  g_.Stopped = 0;
  setImagesEnabled(false);
  setNull00Enabled(false);
  Null00->setText(QStringLiteral("0"));
  SetEnabledCaptionColour(Null00, ToQColor(colour::Maroon));
  runStarting();
  stopEvent_.reset();
  startRunRecord();
  finishRun(RunSteps());
  // The last step's figures at once, not at the status line's next look.
  statusLine_->refresh();
  emit runEnded();
  if (stopEvent_) {
    // The history's last state is the event step: "Go to Event" returns to it.
    if (historyWindow_) History1Click();
    prompts_.showInformation(this, QString::fromStdString(stopEvent_->Message()));
  }
}

void TMainForm::StopWhen1Click() {
  if (!stopWhen_) stopWhen_ = new StopWhenDialog(this);
  stopWhen_->show();
  stopWhen_->raise();
}

std::int64_t TMainForm::RunSteps() {
  // The view is drawn for the frames the screen shows, the latest step's.
  if (runFrames_ == nullptr)
    runFrames_ = new RunFrames(
        [this] {
          drawTaons();
          canvas_->present();
        },
        [this] { FollowTaons(g_, Trails1->isChecked() ? &work_.Trails() : nullptr); }, canvas_);
  // With a condition set, it is checked after each step on the state the
  // step left, before that step is shown.
  std::optional<StopWatch> watch;
  if (stopWhen_ && stopWhen_->condition()) {
    watch.emplace(*stopWhen_->condition(), lawSettings());
    watch->Start(g_);
  }
  // Each step takes the law settings as the controls stand after the last messages.
  const RunResult run = work_.Run([this, &watch](std::int64_t) {
    if (watch && (stopEvent_ = watch->Check(g_, g_.StepCount))) enterIdleControls();
    if (g_.ShowTime) LTime->setText(QString::number(g_.StepCount));
    // A tenth of the area's size off the middle, and the pan brings the taons' centre back.
    if (sight_->followCentre()) CentreOnTaons(g_, drawingArea(), 0.1);
    runFrames_->stepMade();
    if (ShowList->isChecked()) FillListing();
    emit stepCompleted(g_.StepCount);
    QCoreApplication::processEvents();
    return g_.Stopped ? RunControl::Stop : RunControl::GoOn;
  });
  runFrames_->drawPending();
  if (run.end == RunEnd::FloatFault) {
    // The step was discarded whole: the run ends at the last good step.
    enterIdleControls();
    prompts_.showError(this, QStringLiteral("Invalid floating point operation"));
  }
  return run.steps;
}

void TMainForm::LTimeDblClick() { g_.ShowTime = !g_.ShowTime; }

}  // namespace orb
