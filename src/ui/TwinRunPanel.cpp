// The Diagnostics window's "Twin run".
#include "ui/TwinRunPanel.h"

#include <cmath>

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QValueAxis>

#include "session/UlpDistance.h"
#include "storage/ExtendedCodec.h"
#include "ui/DesignStyle.h"

namespace orb {

namespace {

// Returns the element's address, not its value, so the same helper serves to read from one copy
// and to overwrite in the other. q has to be 0 to 5, in the order of the quantity box.
Extended* ValueOf(Global& g, int k, int q) {
  TaonArray<Extended>* columns[6] = {&g.X, &g.Y, &g.Z, &g.U, &g.V, &g.W};
  return &(*columns[q])[k];
}

}  // namespace

// The scene is held by reference and has to outlive the panel. The settings come through a
// function called at each run, so a run uses those in force when it starts.
TwinRunPanel::TwinRunPanel(const Global& g, std::function<LawSettings()> settings, QWidget* parent)
    : QGroupBox(QStringLiteral("Twin run"), parent),
      g_(g),
      settings_(std::move(settings)),
      taon_(NamedSpinBox(this, "TwinTaon", 1, MaxTaons, 1)),
      quantity_(new QComboBox(this)),
      ulps_(NamedSpinBox(this, "TwinUlps", -1000000, 1000000, 1)),
      steps_(NamedSpinBox(this, "TwinSteps", 1, 10000000, 20000)),
      every_(NamedSpinBox(this, "TwinEvery", 1, 1000000, 100)),
      run_(new QPushButton(QStringLiteral("Run Twins"), this)),
      view_(new QChartView(this)),
      line_(new QLineSeries),
      stepAxis_(new QValueAxis),
      valueAxis_(new QValueAxis),
      result_(new QLabel(this)) {
  setObjectName(QStringLiteral("TwinRun"));
  quantity_->setObjectName(QStringLiteral("TwinQuantity"));
  for (int q = 0; q < 6; ++q) quantity_->addItem(QString::fromLatin1(TwinQuantityName(q)));
  run_->setObjectName(QStringLiteral("RunTwins"));
  result_->setObjectName(QStringLiteral("TwinFit"));
  result_->setWordWrap(true);
  result_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* chart = new QChart;
  chart->legend()->hide();
  chart->addSeries(line_);
  stepAxis_->setTitleText(QStringLiteral("step"));
  valueAxis_->setTitleText(QStringLiteral("log10 distance"));
  chart->addAxis(stepAxis_, Qt::AlignBottom);
  chart->addAxis(valueAxis_, Qt::AlignLeft);
  line_->attachAxis(stepAxis_);
  line_->attachAxis(valueAxis_);
  // The view made its own chart at first; setChart only lets go of it.
  QChart* first = view_->chart();
  view_->setChart(chart);
  delete first;
  view_->setObjectName(QStringLiteral("TwinPlot"));
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumHeight(180);

  // Two rows of choices, so that the part fits the window's design width.
  auto* layout = new QGridLayout(this);
  // A caption and its control take two neighbouring columns, so three pairs make the six that the
  // plot and the result line span.
  const auto add = [&](const QString& caption, QWidget* w, int row, int column) {
    layout->addWidget(new QLabel(caption, this), row, column);
    layout->addWidget(w, row, column + 1);
  };
  add(QStringLiteral("Taon:"), taon_, 0, 0);
  add(QStringLiteral("Value:"), quantity_, 0, 2);
  add(QStringLiteral("ULPs:"), ulps_, 0, 4);
  add(QStringLiteral("Steps:"), steps_, 1, 0);
  add(QStringLiteral("Every:"), every_, 1, 2);
  layout->addWidget(run_, 1, 4, 1, 2);
  layout->addWidget(view_, 2, 0, 1, 6);
  layout->addWidget(result_, 3, 0, 1, 6);
  result_->setText(QStringLiteral("Moves one value of the scene's twin and steps both; the plot shows how they part."));

  connect(run_, &QPushButton::clicked, this, &TwinRunPanel::runOrStop);
}

void TwinRunPanel::choose(int taon, int quantity, int ulps, int steps, int every) {
  taon_->setValue(taon);
  quantity_->setCurrentIndex(quantity);
  ulps_->setValue(ulps);
  steps_->setValue(steps);
  every_->setValue(every);
}

QString TwinRunPanel::resultText() const { return result_->text(); }

int TwinRunPanel::pointCount() const { return static_cast<int>(line_->count()); }

// A click on Stop arrives while run() is still on the stack, inside the processEvents call of its
// row callback. It therefore only sets the flag, which the callback reads as soon as the events
// are done; starting a second run here would nest it in the first.
void TwinRunPanel::runOrStop() {
  if (running_) {
    stopAsked_ = true;
    return;
  }
  run();
}

void TwinRunPanel::run() {
  const int k = taon_->value(), q = quantity_->currentIndex();
  if (!g_.TaonPresent[k]) {
    result_->setText(QStringLiteral("Taon %1 is not present.").arg(k));
    return;
  }
  // Both engines step copies taken before any events are processed, so changes made to the scene
  // during the run do not reach either twin.
  Global a = g_, b = g_;
  // Moves the encoded form of the value. A failure returns before any run state is touched, so the
  // rows, fit and plot of the last run remain.
  const auto moved = StepByUlps(EncodeExtended(*ValueOf(a, k, q)), ulps_->value());
  if (!moved) {
    result_->setText(QStringLiteral("That value cannot be moved by %1 ULPs.").arg(ulps_->value()));
    return;
  }
  *ValueOf(b, k, q) = DecodeExtended(moved->data());
  AlignCompanions(b, k);
  rows_.clear();
  // Has to be set before RunTwins, whose callback lets clicks in. Clearing stopAsked_ keeps the
  // Stop of an earlier run from ending this one at its first row.
  running_ = true;
  stopAsked_ = false;
  run_->setText(QStringLiteral("Stop"));
  result_->setText(QStringLiteral("Running..."));
  Stepper engineA, engineB;
  const TwinRunOutcome outcome =
      RunTwins(engineA, a, engineB, b, settings_(), steps_->value(), every_->value(), [this](const TwinDivergence& d) {
        rows_.push_back(d);
        // The window stays live, and Stop is heard, between rows.
        QCoreApplication::processEvents();
        return !stopAsked_;
      });
  running_ = false;
  run_->setText(QStringLiteral("Run Twins"));
  fit_ = FitGrowth(rows_, g_.Dt);
  plot();
  QString text = QString::fromStdString(fit_.Description());
  // The description opens the sentence that one of the branches below ends with a full stop.
  text[0] = text[0].toUpper();
  // A fault is reported ahead of an interruption. The failing step is the one after the last
  // completed: with 499 steps done, the text names step 500.
  if (outcome.faultedScene != 0)
    text += QStringLiteral(". Step %1 of the %2 faulted.")
                .arg(outcome.stepsDone + 1)
                .arg(outcome.faultedScene == 1 ? QStringLiteral("scene") : QStringLiteral("twin"));
  else if (outcome.interrupted)
    text += QStringLiteral(". Stopped after step %1.").arg(outcome.stepsDone);
  else
    text += QLatin1Char('.');
  result_->setText(text);
}

void TwinRunPanel::plot() {
  QList<QPointF> points;
  double low = 0, high = 0;
  for (const TwinDivergence& d : rows_) {
    const double y = static_cast<double>(d.log10PositionDistance);
    if (!std::isfinite(y)) continue;  // positions that agree have no logarithm
    // The first finite row sets both bounds, whatever its sign, so the starting zeros count only
    // when nothing can be plotted. This relies on the append coming after both tests.
    if (points.isEmpty() || y < low) low = y;
    if (points.isEmpty() || y > high) high = y;
    points.append(QPointF(static_cast<double>(d.step), y));
  }
  line_->replace(points);
  // Reaches to the last row's step even when that row has no point.
  stepAxis_->setRange(0, rows_.empty() ? 1 : static_cast<double>(rows_.back().step));
  // Rounds outwards to whole powers of ten: -18.3 to -2.6 is shown as -19 to -2. A single level
  // would give no height when it is a whole number, so equal bounds get one more on both sides: -3
  // becomes -4 to -2.
  valueAxis_->setRange(std::floor(low) - (low == high ? 1 : 0), std::ceil(high) + (low == high ? 1 : 0));
}

}  // namespace orb
