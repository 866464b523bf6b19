/*
 * Keeps three charts in step with a recorded series. The constructor builds one chart, line and
 * pair of axes per figure; plot then refills the lines on each call and refits the axes of charts
 * that are not zoomed. The index 0 to 2 ties together a chart's title, object name, figure and
 * plot.
 */
#include "ui/DiagnosticsCharts.h"

#include <algorithm>
#include <cmath>

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QVBoxLayout>
#include <QValueAxis>

namespace orb {

namespace {

constexpr const char* kTitles[3] = {"Energy drift since loaded", "Kinetic energy", "Closest distance"};
constexpr const char* kNames[3] = {"DriftChart", "KineticChart", "ClosestChart"};

// Must keep the order of kTitles and kNames; an index other than 0 or 1 gives the closest
// distance.
Extended Figure(const DiagnosticsSample& s, int i) {
  return i == 0 ? s.drift : i == 1 ? s.kinetic : s.closestDistance;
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
    p.values->setLabelFormat(QStringLiteral("%.3g"));
    // The figures' labels are short; shown whole, not cut to "...".
    p.values->setTruncateLabels(false);
    p.values->setTickCount(3);
    // An axis must belong to the chart before the line can be attached to it.
    chart->addAxis(p.steps, Qt::AlignBottom);
    chart->addAxis(p.values, Qt::AlignLeft);
    p.line->attachAxis(p.steps);
    p.line->attachAxis(p.values);
    p.view = new QChartView(chart, this);
    p.view->setObjectName(QString::fromLatin1(kNames[i]));
    p.view->setRubberBand(QChartView::HorizontalRubberBand);
    p.view->setMinimumHeight(120);
    layout->addWidget(p.view);
  }
}

void DiagnosticsCharts::plot(const DiagnosticsSeries& series) {
  for (int i = 0; i < 3; ++i) {
    Plot& p = plots_[i];
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(series.samples().size()));
    double low = 0, high = 0;
    for (const DiagnosticsSample& s : series.samples()) {
      // The plot works in double: a figure beyond its range cannot be drawn either.
      const double v = static_cast<double>(Figure(s, i));
      if (!std::isfinite(v)) continue;
      // The first finite value starts both bounds; starting from 0 would stretch the range of
      // figures far from zero.
      if (points.isEmpty()) low = high = v;
      low = std::min(low, v);
      high = std::max(high, v);
      points.append(QPointF(static_cast<double>(s.step), v));
    }
    // Replaces all points in one go, so the chart updates once and not per point.
    p.line->replace(points);
    // A zoomed chart gets the new points but keeps its ranges; the first call after zooming out
    // fits them again.
    if (p.view->chart()->isZoomed() || points.isEmpty()) continue;
    const double first = points.front().x(), last = points.back().x();
    // A single step would give an empty range: step 5 alone is shown from 5 to 6.
    p.steps->setRange(first, last > first ? last : first + 1);
    // A flat line gets a band around it, so that its value is readable.
    const double pad = high > low ? 0.05 * (high - low) : std::max(std::fabs(high) * 0.05, 1e-12);
    // Values from 2 to 4 give a pad of 0.1 and a range of 1.9 to 4.1; a flat 10 gives 9.5 to 10.5,
    // and a flat 0 still gets 1e-12 each way.
    p.values->setRange(low - pad, high + pad);
  }
}

// The index is not checked and must be 0 to 2.
int DiagnosticsCharts::pointCount(int i) const { return static_cast<int>(plots_[i].line->count()); }

}  // namespace orb
