// What the main window shows of a run beside the view: the status line
// under the bottom panel, the Diagnostics window and the trails. Each keeps
// to itself; the window makes them, tells them of loads and runs, and draws
// the trails with the taons.
#include <QAction>
#include <QMenuBar>

#include "ui/CanvasWidget.h"
#include "ui/DiagnosticsWindow.h"
#include "ui/HistoryWindow.h"
#include "ui/MainForm.h"
#include "ui/RunStatusLine.h"

namespace orb {

void TMainForm::createRunWatchers() {
  statusLine_ = new RunStatusLine(
      [this] { return RunStatus{g_.StepCount, g_.SimulatedTime, lawSettings(), !g_.Stopped, work_.Engine().LastStepThreadCount()}; },
      this);
  setStatusBar(statusLine_);
  // The status line goes below the client area, which keeps its design size.
  resize(width(), height() + RunStatusLine::kHeight);
  diagnostics_ = new DiagnosticsWindow(g_, [this] { return lawSettings(); }, work_.Series(), prompts_, dialogs_, this);
}

void TMainForm::sceneLoaded() {
  work_.SceneReplaced();
  if (historyWindow_) historyWindow_->setSteps({});
  diagnostics_->noteSceneLoaded();
  statusLine_->refresh();
}

void TMainForm::runStarting() { diagnostics_->noteRunStarted(); }

void TMainForm::Diagnostics1Click() {
  diagnostics_->show();
  diagnostics_->raise();
  diagnostics_->activateWindow();
}

void TMainForm::Trails1Click() {
  // A trail starts where the taons are when it is ticked.
  work_.Trails().clear();
  RedrawView();
}

void TMainForm::TrailLengthClick(QAction* length) {
  work_.Trails().setLength(static_cast<std::size_t>(length->data().toInt()));
  RedrawView();
}

}  // namespace orb
