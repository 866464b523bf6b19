#include "ui/RunStatusLine.h"

#include <QLabel>
#include <QTimer>

#include "ui/LawSettingsText.h"
#include "view/NumberText.h"

namespace orb {

namespace {

// Four times a second: fresh enough to read, rare enough to cost nothing.
constexpr int kRefreshMs = 250;

}  // namespace

RunStatusLine::RunStatusLine(std::function<RunStatus()> source, QWidget* parent)
    : QStatusBar(parent), source_(std::move(source)), label_(new QLabel(this)), timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("RunStatusLine"));
  setSizeGripEnabled(false);
  label_->setObjectName(QStringLiteral("RunStatusText"));
  addWidget(label_, 1);
  // A fixed height, known before the line is first shown: the window grows
  // by it, and the client area below the menus keeps its design size.
  setFixedHeight(kHeight);
  timer_->setInterval(kRefreshMs);
  connect(timer_, &QTimer::timeout, this, &RunStatusLine::refresh);
  timer_->start();
  refresh();
}

void RunStatusLine::refresh() {
  const RunStatus status = source_();
  if (status.running) {
    // The rate over the time since the last refresh of this run; the first
    // refresh of a run only starts the clock.
    if (lastRunning_ && sinceLast_.isValid() && sinceLast_.elapsed() > 0)
      rate_ = 1000.0 * static_cast<double>(status.stepCount - lastCount_) / static_cast<double>(sinceLast_.elapsed());
    sinceLast_.start();
    lastCount_ = status.stepCount;
  } else {
    rate_ = -1;
  }
  lastRunning_ = status.running;
  label_->setText(describe(status, rate_));
}

QString RunStatusLine::text() const { return label_->text(); }

QString RunStatusLine::describe(const RunStatus& status, double stepsPerSecond) {
  // The simulated time in the number text's form, so that INF and NAN read as elsewhere.
  QString text =
      QStringLiteral("Step %1    t = %2").arg(status.stepCount).arg(QString::fromStdString(FormatNumber(status.time)));
  if (status.running && stepsPerSecond == 0)
    text += QStringLiteral("    run held by an open dialog");
  else if (status.running && stepsPerSecond > 0)
    text += QStringLiteral("    %1 steps/s").arg(QString::number(stepsPerSecond, 'f', 0));
  if (status.running && status.threads >= 1)
    text += status.threads == 1 ? QStringLiteral(" on 1 thread") : QStringLiteral(" on %1 threads").arg(status.threads);
  text += QStringLiteral("    %1    %2")
              .arg(FormulaText(status.settings), ModeText(status.settings.mode));
  return text;
}

}  // namespace orb
