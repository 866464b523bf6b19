#include "ui/DiagnosticsWindow.h"

#include <cmath>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "storage/FileIo.h"
#include "ui/DiagnosticsCharts.h"
#include "ui/ElidedLabel.h"
#include "ui/SceneNameText.h"
#include "ui/TwinRunPanel.h"
#include "ui/UserPrompts.h"
#include "view/NumberText.h"

namespace orb {

namespace {

// A few times a second: as fresh as a reader follows, and under "PES" on
// sixty taons (a few milliseconds a diagnosis) about 1 % of one core.
constexpr int kSampleMs = 250;

QString Number(Extended v) { return QString::fromStdString(FormatNumber(v)); }

QString Vector(const std::array<Extended, 3>& v) {
  return QStringLiteral("(%1, %2, %3)").arg(Number(v[0]), Number(v[1]), Number(v[2]));
}

QString Drift(const SceneDiagnostics& now, const std::optional<SceneDiagnostics>& from) {
  if (!from) return QStringLiteral("-");
  return Number(RelativeEnergyDrift(now.total, from->total));
}

}  // namespace

DiagnosticsWindow::DiagnosticsWindow(const Global& g, std::function<LawSettings()> settings,
                                     StepDiagnostics& series, UserPrompts& prompts, SceneFileDialogs& dialogs,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window),
      g_(g),
      settings_(std::move(settings)),
      prompts_(prompts),
      dialogs_(dialogs),
      series_(series),
      timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("DiagnosticsWindow"));
  setWindowTitle(QStringLiteral("Diagnostics"));
  auto* layout = new QVBoxLayout(this);
  auto* figures = new QFormLayout;
  layout->addLayout(figures);
  auto add = [&](const char* name, const QString& caption) {
    auto* value = new ElidedLabel(QStringLiteral("-"), this);
    value->setObjectName(QString::fromLatin1(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    figures->addRow(caption, value);
    return value;
  };
  step_ = add("FiguresStep", QStringLiteral("At step:"));
  kinetic_ = add("Kinetic", QStringLiteral("Kinetic energy:"));
  potential_ = add("Potential", QStringLiteral("Potential energy:"));
  total_ = add("Total", QStringLiteral("Total energy:"));
  driftRun_ = add("DriftSinceRun", QStringLiteral("Energy drift since the run started:"));
  driftLoaded_ = add("DriftSinceLoaded", QStringLiteral("Energy drift since the scene was loaded:"));
  momentum_ = add("Momentum", QStringLiteral("Momentum:"));
  centre_ = add("Centre", QStringLiteral("Centre of position:"));
  closest_ = add("ClosestPair", QStringLiteral("Closest pair:"));
  verdict_ = new QLabel(this);
  verdict_->setObjectName(QStringLiteral("Conservation"));
  verdict_->setWordWrap(true);
  layout->addWidget(verdict_);
  charts_ = new DiagnosticsCharts(this);
  layout->addWidget(charts_, 1);
  twins_ = new TwinRunPanel(g_, settings_, this);
  layout->addWidget(twins_);
  // Saving the plots below them; the recording setting and the export under those.
  auto* plotButtons = new QHBoxLayout;
  plotButtons->addStretch(1);
  auto* buttons = new QHBoxLayout;
  // How often a run keeps its figures, from the next run on.
  auto* everyLabel = new QLabel(QStringLiteral("&Record every:"), this);
  every_ = new QComboBox(this);
  every_->setObjectName(QStringLiteral("RecordEvery"));
  every_->addItem(QStringLiteral("Automatic"), 0);
  for (int n : {1, 10, 100, 1000}) every_->addItem(QStringLiteral("%1 step%2").arg(n).arg(n == 1 ? "" : "s"), n);
  every_->setToolTip(QStringLiteral("Steps between two recorded figures of the next run; automatic starts at every "
                                    "step, and any setting doubles whenever 2000 are kept"));
  everyLabel->setBuddy(every_);
  connect(every_, &QComboBox::currentIndexChanged, this,
          [this](int) { series_.SetEvery(every_->currentData().toLongLong()); });
  buttons->addWidget(everyLabel);
  buttons->addWidget(every_);
  buttons->addStretch(1);
  // Each plot as a picture: PNG, or SVG when the name ends in .svg.
  const char* plotNames[3] = {"SaveDriftPlot", "SaveKineticPlot", "SaveClosestPlot"};
  const QString plotCaptions[3] = {QStringLiteral("Save &Drift..."), QStringLiteral("Save &Kinetic..."),
                                   QStringLiteral("Save Di&stance...")};
  for (int i = 0; i < 3; ++i) {
    auto* save = new QPushButton(plotCaptions[i], this);
    save->setObjectName(QString::fromLatin1(plotNames[i]));
    save->setToolTip(QStringLiteral("Save this plot as a PNG or SVG picture"));
    plotButtons->addWidget(save);
    connect(save, &QPushButton::clicked, this, [this, i] { savePlot(i); });
  }
  export_ = new QPushButton(QStringLiteral("&Export CSV..."), this);
  export_->setObjectName(QStringLiteral("ExportCsv"));
  buttons->addWidget(export_);
  layout->addLayout(plotButtons);
  layout->addLayout(buttons);
  resize(460, 640);

  timer_->setInterval(kSampleMs);
  connect(timer_, &QTimer::timeout, this, &DiagnosticsWindow::sample);
  connect(export_, &QPushButton::clicked, this, &DiagnosticsWindow::exportCsv);
  noteSceneLoaded();
}

void DiagnosticsWindow::noteSceneLoaded() {
  // Only the copies: the figures are computed when the window is shown.
  loaded_ = {BackgroundDiagnosis::Scene{g_, settings_()}, std::nullopt};
  runStart_ = loaded_;
  // A job under way measures the old scene: its figures are dropped when
  // they come, without waiting for them here.
  jobIsStale_ = diagnosis_.busy();
  shownStep_ = -1;
}

void DiagnosticsWindow::noteRunStarted() { runStart_ = {BackgroundDiagnosis::Scene{g_, settings_()}, std::nullopt}; }

void DiagnosticsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  timer_->start();
  sample();
}

void DiagnosticsWindow::hideEvent(QHideEvent* event) {
  timer_->stop();
  QWidget::hideEvent(event);
}

void DiagnosticsWindow::sample() {
  if (auto figures = diagnosis_.takeIfReady()) takeIn(std::move(*figures));
  if (!diagnosis_.busy()) startJob();
}

void DiagnosticsWindow::finishSampling() {
  // A job under way may hold an older state: take it in, then diagnose the state as it stands.
  if (auto older = diagnosis_.takeWaiting()) takeIn(std::move(*older));
  startJob();
  if (auto figures = diagnosis_.takeWaiting()) takeIn(std::move(*figures));
}

void DiagnosticsWindow::startJob() {
  // The copy is taken between two steps, on this thread: the run's state is
  // never read while a step writes it.
  std::vector<BackgroundDiagnosis::Scene> scenes{{g_, settings_()}};
  jobStep_ = g_.StepCount;
  jobHasLoad_ = loaded_.pending.has_value();
  jobHasRun_ = runStart_.pending.has_value();
  if (jobHasLoad_) scenes.push_back(*loaded_.pending);
  if (jobHasRun_) scenes.push_back(*runStart_.pending);
  diagnosis_.start(std::move(scenes));
}

void DiagnosticsWindow::takeIn(std::vector<SceneDiagnostics> figures) {
  if (jobIsStale_) {
    jobIsStale_ = false;
    return;
  }
  std::size_t next = 1;
  if (jobHasLoad_ && next < figures.size()) {
    loaded_.figures = figures[next++];
    loaded_.pending.reset();
  }
  if (jobHasRun_ && next < figures.size()) {
    runStart_.figures = figures[next++];
    runStart_.pending.reset();
  }
  const SceneDiagnostics& now = figures.front();
  shownStep_ = jobStep_;
  showFigures(now);
  // The run's series is recorded at its steps whether or not the window is
  // shown; its figures that came meanwhile join the plots.
  series_.Pump();
  charts_->plot(series_);
}

void DiagnosticsWindow::showFigures(const SceneDiagnostics& d) {
  step_->setText(QString::number(shownStep_));
  kinetic_->setText(Number(d.kinetic));
  potential_->setText(Number(d.potential));
  total_->setText(Number(d.total));
  driftRun_->setText(Drift(d, runStart_.figures));
  driftLoaded_->setText(Drift(d, loaded_.figures));
  momentum_->setText(Vector(d.momentum));
  centre_->setText(Vector(d.centre));
  if (d.presentTaons < 2)
    closest_->setText(QStringLiteral("none (fewer than two taons present)"));
  else
    closest_->setText(QStringLiteral("taons %1 and %2, distance %3").arg(d.closest.k).arg(d.closest.j).arg(Number(d.closest.distance)));
  verdict_->setText(d.conserving
                        ? QStringLiteral("This law conserves energy and momentum for this scene.")
                        : QStringLiteral("This law does not conserve energy and momentum for this scene: %1.")
                              .arg(QString::fromStdString(d.reason)));
}

void DiagnosticsWindow::savePlot(int i) {
  series_.Complete();
  charts_->plot(series_);
  const QString chosen = dialogs_.chooseExportFile(this, QStringLiteral("Save Plot"),
                                                   QStringLiteral("PNG images (*.png);;SVG images (*.svg)"),
                                                   QStringLiteral("png"));
  if (chosen.isEmpty()) return;
  if (!charts_->save(i, chosen)) prompts_.showError(this, QStringLiteral("Cannot write '%1'.").arg(chosen));
}

void DiagnosticsWindow::exportCsv() {
  // The series as it stands when the button is pressed; a run is held while
  // the dialog is open.
  series_.Complete();
  const std::string text = series_.Table();
  const QString chosen = dialogs_.chooseExportFile(this, QStringLiteral("Export Diagnostics"),
                                                   QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
  if (chosen.isEmpty()) return;
  // Through a temporary file and a rename, as the window's other exports.
  if (const IoResult written = WriteFileAtomically(FileSystemName(chosen), text.data(), text.size()); !written.ok())
    prompts_.showError(this, QString::fromStdString(written.error));
}

}  // namespace orb
