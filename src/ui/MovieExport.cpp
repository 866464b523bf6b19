/*
 * Feeds the states of a run to a movie recorder and shows the progress in a non-modal dialog. open
 * comes first, since it notes the step count that stepMade measures from; finish closes the
 * recording. The first failure in stepMade is kept: it stops the run, ends further recording and
 * is what finish returns.
 */
#include "ui/MovieExport.h"

#include <QProgressDialog>

namespace orb {

MovieExport::MovieExport(const MovieChoice& choice, const MovieSettings& settings, std::function<void()> stopRun,
                         QWidget* parent)
    : QObject(parent), choice_(choice), recorder_(settings), stopRun_(std::move(stopRun)) {}

MovieExport::~MovieExport() {
  if (progress_) progress_->deleteLater();
}

IoResult MovieExport::open(const std::string& path, const Global& g) {
  startCount_ = g.StepCount;
  if (IoResult opened = recorder_.Open(path, g); !opened.ok()) return opened;
  auto* parent = qobject_cast<QWidget*>(this->parent());
  // A maximum of 0 gives Qt's busy bar, for a run of unknown length.
  progress_ = new QProgressDialog(QStringLiteral("Recording the run..."), QStringLiteral("&Cancel"), 0,
                                  choice_.untilStop ? 0 : static_cast<int>(std::min<std::int64_t>(choice_.steps, 1 << 30)),
                                  parent);
  progress_->setObjectName(QStringLiteral("MovieProgress"));
  progress_->setWindowTitle(QStringLiteral("Export Movie"));
  // Beside the window, which goes on running and drawing.
  progress_->setWindowModality(Qt::NonModal);
  // With these on, the dialog would reset and hide itself at its maximum, before finish does so.
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  progress_->setMinimumDuration(0);
  connect(progress_, &QProgressDialog::canceled, this, [this] { stopRun_(); });
  progress_->show();
  return {};
}

// The unsigned difference survives a wrap of the counter: from 2147483647 to -2147483648 is 1
// step.
void MovieExport::stepMade(const Global& g) {
  // The window counts its steps in 32 bits, as the state holds them.
  made_ = static_cast<std::uint32_t>(g.StepCount) - static_cast<std::uint32_t>(startCount_);
  if (failure_.ok()) failure_ = recorder_.StepMade(made_, g);
  if (progress_) {
    progress_->setLabelText(QStringLiteral("Step %1, %2 frames").arg(made_).arg(recorder_.Frames()));
    if (!choice_.untilStop) progress_->setValue(static_cast<int>(std::min<std::int64_t>(made_, progress_->maximum())));
  }
  if (!failure_.ok() || (!choice_.untilStop && made_ >= choice_.steps)) stopRun_();
}

IoResult MovieExport::finish(const Global& g) {
  if (progress_) progress_->hide();
  if (!failure_.ok()) return failure_;
  // Cancelled after 40 of 1000 steps, made_ is 40 and early is true; after all 1000 it is false.
  const bool early = choice_.untilStop || made_ < choice_.steps;
  return recorder_.Finish(made_, g, early);
}

}  // namespace orb
