/*
 * Draws three line charts from the recorded samples, where one index, 0 to 2, picks the title,
 * object name, figure and axis rule. The constructor builds the charts, series and axes once; plot
 * then swaps in new points and refits the axes of charts that are not zoomed. Saving renders the
 * view as it stands, at its current size and zoom.
 */
#include "ui/DiagnosticsCharts.h"

#include "view/AxisTicks.h"

#include <algorithm>
#include <cmath>

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QPainter>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

namespace orb {

namespace {

constexpr const char* kTitles[3] = {"Energy drift since the run started", "Kinetic energy", "Closest distance"};
constexpr const char* kNames[3] = {"DriftChart", "KineticChart", "ClosestChart"};

// A pair index k of 0 means no pair was found; the NAN returned for it fails plot's finite check,
// so that sample leaves no point.
Extended Figure(const StepDiagnostics::Sample& s, Extended reference, int i) {
  if (i == 0) return RelativeEnergyDrift(s.figures.total, reference);
  if (i == 1) return s.figures.kinetic;
  // Without two present taons there is no distance to plot.
  return s.figures.closest.k != 0 ? s.figures.closest.distance : Extended(NAN);
}

}  // namespace

DiagnosticsCharts::DiagnosticsCharts(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    Plot& p = plots_[i];
    auto* chart = new QChart;
    chart->setTitle(QString::fromLatin1(kTitles[i]));
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    p.line = new QLineSeries(chart);
    chart->addSeries(p.line);
    p.steps = new QValueAxis(chart);
    p.steps->setLabelFormat(QStringLiteral("%.0f"));
    p.values = new QValueAxis(chart);
    p.values->setLabelFormat(QStringLiteral("%.4g"));
    // The figures' labels are short; shown whole, not cut to "...".
    p.values->setTruncateLabels(false);
    // Dynamic ticks sit at an anchor plus multiples of an interval, both set in plot, instead of
    // dividing the range evenly.
    p.values->setTickType(QValueAxis::TicksDynamic);
    p.steps->setTickType(QValueAxis::TicksDynamic);
    chart->addAxis(p.steps, Qt::AlignBottom);
    chart->addAxis(p.values, Qt::AlignLeft);
    // attachAxis works only once the chart holds both the series and the axis, hence after
    // addSeries and addAxis.
    p.line->attachAxis(p.steps);
    p.line->attachAxis(p.values);
    p.view = new QChartView(chart, this);
    p.view->setObjectName(QString::fromLatin1(kNames[i]));
    p.view->setRubberBand(QChartView::HorizontalRubberBand);
    p.view->setMinimumHeight(120);
    layout->addWidget(p.view);
  }
}

void DiagnosticsCharts::plot(const StepDiagnostics& series) {
  const auto& samples = series.Samples();
  // Drift is measured from the first sample; the 0 for an empty series is never used, as the loop
  // below then has nothing to read.
  const Extended reference = samples.empty() ? Extended(0) : samples.front().figures.total;
  for (int i = 0; i < 3; ++i) {
    Plot& p = plots_[i];
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(samples.size()));
    double low = 0, high = 0;
    for (const StepDiagnostics::Sample& s : samples) {
      // The plot works in double: a figure beyond its range cannot be drawn either.
      const double v = static_cast<double>(Figure(s, reference, i));
      if (!std::isfinite(v)) continue;
      // The first finite value replaces the initial zeros, so values 5 and 7 give the range 5 to
      // 7, not 0 to 7.
      if (points.isEmpty()) low = high = v;
      low = std::min(low, v);
      high = std::max(high, v);
      points.append(QPointF(static_cast<double>(s.step), v));
    }
    p.line->replace(points);
    // A zoomed chart gets the new points but keeps its range; one without points keeps its last
    // axes.
    if (p.view->chart()->isZoomed() || points.isEmpty()) continue;
    // The ends come from the plotted points, which relies on samples in step order; skipped
    // samples at either end don't widen the axis.
    const AxisTicks steps = RoundTicks(points.front().x(), points.back().x(), 5, true, true, 0);
    p.steps->setRange(steps.low, steps.high);
    p.steps->setTickAnchor(steps.low);
    p.steps->setTickInterval(steps.step);
    const AxisTicks values = RoundTicks(low, high, 4, false, i == 2, 0);
    p.values->setRange(values.low, values.high);
    p.values->setTickAnchor(values.low);
    p.values->setTickInterval(values.step);
  }
}

bool DiagnosticsCharts::save(int i, const QString& path) const {
  QChartView* view = plots_[i].view;
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setFileName(path);
    // Size and view box both match the widget, so one widget pixel is one unit of the drawing.
    svg.setSize(view->size());
    svg.setViewBox(QRect(QPoint(0, 0), view->size()));
    svg.setTitle(view->chart()->title());
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    view->render(&painter);
    // Ending explicitly finishes the file while its result can still be returned.
    return painter.end();
  }
  // The format is given, so a name with any other ending still receives PNG data.
  return view->grab().save(path, "PNG");
}

int DiagnosticsCharts::pointCount(int i) const { return static_cast<int>(plots_[i].line->count()); }

}  // namespace orb
