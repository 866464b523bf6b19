// File > "Open Sweep Results...".
#include "ui/SweepResultsWindow.h"

#include <cmath>

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QStackedWidget>
#include <QValueAxis>

namespace orb {

namespace {

// From dark blue through green to yellow: low to high.
QColor Shade(double t) {
  // Each channel is a clamped ramp over t from 0 to 1: t = 0 gives (0, 0, 0.8), t = 0.5 gives
  // (0.3, 0.6, 0.3) and t = 1 gives (1, 1, 0), where red and green have run past 1 and are cut
  // off.
  const double r = std::clamp(1.6 * t - 0.5, 0.0, 1.0), g = std::clamp(1.2 * t, 0.0, 1.0);
  const double b = std::clamp(0.6 - 0.8 * t, 0.0, 1.0) + 0.2 * (1 - t);
  return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(std::min(b, 1.0)));
}

QString AxisText(const std::string& value) {
  return value.empty() ? QStringLiteral("(base)") : QString::fromStdString(value);
}

}  // namespace

// The cells of a two-key map, painted, with the axes' values along the
// edges; a click on a cell is reported by its place.
class SweepMapView : public QWidget {
 public:
  explicit SweepMapView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SweepMap"));
    setMinimumSize(320, 240);
  }
  // Keeps the pointer and copies nothing, so the map has to outlive its use here. The window
  // passes its own map_ member, which rebuild() refills in place; the address is then the same as
  // before, and update() is what brings the new cells onto the screen.
  void display(const SweepMap* map, QString xTitle, QString yTitle) {
    map_ = map;
    xTitle_ = std::move(xTitle);
    yTitle_ = std::move(yTitle);
    update();
  }
  std::function<void(int, int)> clicked;

 protected:
  // The margins hold the row labels and the turned title on the left and the column labels and
  // title below. Painting and clicking both take their area from here, so a change of margins
  // moves both together.
  QRect Cells() const { return rect().adjusted(90, 10, -10, -50); }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!map_ || map_->xs.empty()) return;
    const QRect area = Cells();
    const double w = area.width() / static_cast<double>(map_->xs.size());
    const double h = area.height() / static_cast<double>(map_->ys.size());
    // When all values are equal the span would be 0; 1 avoids the division by zero and gives every
    // finite cell the lowest shade.
    const double span = map_->high > map_->low ? map_->high - map_->low : 1;
    for (std::size_t y = 0; y < map_->ys.size(); ++y) {
      for (std::size_t x = 0; x < map_->xs.size(); ++x) {
        // The first value row drawn at the bottom.
        const QRectF cell(area.left() + x * w, area.bottom() - (y + 1) * h, w, h);
        // A negative row means that no point has this pair of values. The NAN is then only a
        // placeholder, as the fill below tests the row first: background for no point, grey for a
        // value that is not finite, otherwise the shade of its place between low and high.
        const int row = map_->CellAt(x, y);
        const double v = row < 0 ? NAN : map_->values[static_cast<std::size_t>(row)];
        p.fillRect(cell, row < 0 ? palette().window().color() : std::isfinite(v) ? Shade((v - map_->low) / span)
                                                                                  : QColor(Qt::gray));
        p.setPen(palette().mid().color());
        p.drawRect(cell);
      }
    }
    p.setPen(palette().text().color());
    for (std::size_t x = 0; x < map_->xs.size(); ++x)
      p.drawText(QRectF(area.left() + x * w, area.bottom() + 2, w, 18), Qt::AlignCenter, AxisText(map_->xs[x]));
    for (std::size_t y = 0; y < map_->ys.size(); ++y)
      p.drawText(QRectF(0, area.bottom() - (y + 1) * h, 86, h), Qt::AlignRight | Qt::AlignVCenter,
                 AxisText(map_->ys[y]));
    p.drawText(QRectF(area.left(), area.bottom() + 22, area.width(), 20), Qt::AlignCenter, xTitle_);
    p.save();
    // Moves the origin to the left edge at mid-height and turns it, so that the text runs upwards.
    // The rectangle is centred on that origin and as long as the area is high, which centres the
    // title beside the rows; restore() ends the turn.
    p.translate(10, area.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-area.height() / 2.0, -8, area.height(), 16), Qt::AlignCenter, yTitle_);
    p.restore();
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (!map_ || map_->xs.empty() || !clicked) return;
    const QRect area = Cells();
    const QPointF at = event->position();
    if (!area.contains(at.toPoint())) return;
    // The inverse of the painting: y counts up from the bottom, as the rows are drawn. With 3
    // columns in a width of 600, a click 300 pixels from the left gives 300 * 3 / 600 = 1.5, cut
    // to column 1, the middle one.
    const int x = static_cast<int>((at.x() - area.left()) * map_->xs.size() / area.width());
    const int y = static_cast<int>((area.bottom() - at.y()) * map_->ys.size() / area.height());
    clicked(std::min<int>(x, map_->xs.size() - 1), std::min<int>(y, map_->ys.size() - 1));
  }

 private:
  const SweepMap* map_ = nullptr;
  QString xTitle_, yTitle_;
};

SweepResultsWindow::SweepResultsWindow(SweepTable table, QWidget* parent)
    : QWidget(parent, Qt::Window),
      table_(std::move(table)),
      xKey_(new QComboBox(this)),
      yKey_(new QComboBox(this)),
      figure_(new QComboBox(this)),
      mapView_(new SweepMapView(this)),
      lineView_(new QChartView(this)),
      line_(new QLineSeries),
      dots_(new QScatterSeries),
      xAxis_(new QValueAxis),
      yAxis_(new QValueAxis),
      hint_(new QLabel(this)) {
  setObjectName(QStringLiteral("SweepResultsWindow"));
  setWindowTitle(QStringLiteral("Sweep Results - %1").arg(QString::fromStdString(table_.folder)));
  xKey_->setObjectName(QStringLiteral("SweepXKey"));
  yKey_->setObjectName(QStringLiteral("SweepYKey"));
  figure_->setObjectName(QStringLiteral("SweepFigure"));
  hint_->setObjectName(QStringLiteral("SweepHint"));
  hint_->setWordWrap(true);  // the window keeps its width
  for (const std::string& key : table_.keys) xKey_->addItem(QString::fromStdString(key));
  yKey_->addItem(QStringLiteral("(none)"));
  for (const std::string& key : table_.keys) yKey_->addItem(QString::fromStdString(key));
  for (const std::string& f : table_.figures) figure_->addItem(QString::fromStdString(f));

  auto* chart = new QChart;
  chart->legend()->hide();
  chart->addSeries(line_);
  chart->addSeries(dots_);
  dots_->setMarkerSize(9);
  chart->addAxis(xAxis_, Qt::AlignBottom);
  chart->addAxis(yAxis_, Qt::AlignLeft);
  // A series can be attached only to axes of the chart it is in, so this follows the addSeries and
  // addAxis calls. Those calls also give the chart ownership of the series and axes, which were
  // made without a parent.
  for (auto* s : {static_cast<QXYSeries*>(line_), static_cast<QXYSeries*>(dots_)}) {
    s->attachAxis(xAxis_);
    s->attachAxis(yAxis_);
  }
  // The view made its own chart at first; setChart only lets go of it.
  QChart* first = lineView_->chart();
  lineView_->setChart(chart);
  delete first;
  lineView_->setObjectName(QStringLiteral("SweepLine"));
  lineView_->setMinimumSize(320, 240);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Across:"), this), 0, 0);
  layout->addWidget(xKey_, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("Up:"), this), 0, 2);
  layout->addWidget(yKey_, 0, 3);
  layout->addWidget(new QLabel(QStringLiteral("Colour:"), this), 0, 4);
  layout->addWidget(figure_, 0, 5);
  // The map or the line plot, in one place.
  plots_ = new QStackedWidget(this);
  plots_->addWidget(mapView_);
  plots_->addWidget(lineView_);
  layout->addWidget(plots_, 1, 0, 1, 6);
  layout->addWidget(hint_, 2, 0, 1, 6);
  layout->setRowStretch(1, 1);
  resize(640, 480);

  mapView_->clicked = [this](int x, int y) { clickCell(x, y); };
  // A point of the line plot: the nearest cell of its step along the key.
  connect(dots_, &QScatterSeries::clicked, this, [this](const QPointF& at) {
    // A point's x is the index that rebuild() gave it, and without a second key the cells lie in
    // row 0: a click at x = 3 asks for cell (3, 0).
    clickCell(static_cast<int>(std::lround(at.x())), 0);
  });
  // Connected only after the boxes are filled and plots_ exists: the first item added to an empty
  // box changes its current index, which would call rebuild() with plots_ still null.
  for (QComboBox* box : {xKey_, yKey_, figure_})
    connect(box, &QComboBox::currentIndexChanged, this, &SweepResultsWindow::rebuild);
  // A count above 2 means "(none)" and at least two keys. Index 2 is then the second key, against
  // the first one across, so the window opens as a map; with a single key it stays a line plot.
  if (yKey_->count() > 2) yKey_->setCurrentIndex(2);
  rebuild();
}

void SweepResultsWindow::choose(int xKey, int yKey, int figure) {
  // A box whose index changes already calls rebuild() through its signal; the call at the end
  // covers the case where no index changes.
  xKey_->setCurrentIndex(xKey);
  // "(none)" fills place 0 of this box, so key 0 is item 1 and -1 selects "(none)".
  yKey_->setCurrentIndex(yKey + 1);
  figure_->setCurrentIndex(figure);
  rebuild();
}

bool SweepResultsWindow::showsLine() const { return yKey_->currentIndex() <= 0; }

// Both plots' clicks end here. A place outside the map or a cell without a point returns -1 and
// emits nothing.
int SweepResultsWindow::clickCell(int x, int y) {
  if (map_.xs.empty() || x < 0 || y < 0 || x >= static_cast<int>(map_.xs.size()) ||
      y >= static_cast<int>(map_.ys.size()))
    return -1;
  const int row = map_.CellAt(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
  if (row >= 0) emit pointChosen(row);
  return row;
}

void SweepResultsWindow::rebuild() {
  // Leaves before the code below indexes into an empty list; map_ keeps its initial state, and the
  // hint takes the place of the plots.
  if (table_.keys.empty() || table_.figures.empty()) {
    hint_->setText(QStringLiteral("These results have no setting keys or no figures to show."));
    plots_->hide();
    return;
  }
  // A box without a selection reports -1, which is read as the first entry.
  const int x = table_.Column(table_.keys[static_cast<std::size_t>(std::max(xKey_->currentIndex(), 0))]);
  // Undoes the shift made by "(none)": item 2 is key 1, and item 0 gives -1, which goes on as
  // column -1 and selects the line plot.
  const int yIndex = yKey_->currentIndex() - 1;
  const int y = yIndex < 0 ? -1 : table_.Column(table_.keys[static_cast<std::size_t>(yIndex)]);
  const std::string figure = table_.figures[static_cast<std::size_t>(std::max(figure_->currentIndex(), 0))];
  map_ = BuildSweepMap(table_, x, y, table_.Column(figure));
  const bool line = y < 0;
  plots_->setCurrentWidget(line ? static_cast<QWidget*>(lineView_) : mapView_);
  if (line) {
    // Along the key's values in order, one place each; a cell's value is its first point's.
    QList<QPointF> points;
    for (std::size_t i = 0; i < map_.xs.size(); ++i) {
      const int row = map_.CellAt(i, 0);
      const double v = row < 0 ? NAN : map_.values[static_cast<std::size_t>(row)];
      // A gap is left out but still uses up its place: for the values 1, NaN, 3 the points stand
      // at 0 and 2, so that a click still finds the right cell.
      if (std::isfinite(v)) points.append(QPointF(static_cast<double>(i), v));
    }
    line_->replace(points);
    dots_->replace(points);
    // Half a place of room at both ends. With 5 places the axis runs from -0.5 to 4.5 with 6
    // ticks, one apart and midway between places; beyond 12 places the ticks stay at 13.
    xAxis_->setRange(-0.5, map_.xs.size() - 0.5);
    xAxis_->setTickCount(static_cast<int>(std::min<std::size_t>(map_.xs.size(), 12)) + 1);
    xAxis_->setTitleText(QString::fromStdString(table_.header[static_cast<std::size_t>(x)]) +
                         QStringLiteral(" (place in order)"));
    // A tenth of the span above and below: 2 to 4 is shown as 1.8 to 4.2. With equal values, 1
    // keeps the axis from having no height.
    const double pad = map_.high > map_.low ? (map_.high - map_.low) / 10 : 1;
    yAxis_->setRange(map_.low - pad, map_.high + pad);
    yAxis_->setTitleText(QString::fromStdString(figure));
  } else {
    mapView_->display(&map_, QString::fromStdString(table_.header[static_cast<std::size_t>(x)]),
                   QString::fromStdString(table_.header[static_cast<std::size_t>(y)]));
  }
  const QString opens =
      table_.base.empty()
          ? QStringLiteral("A click opens the point's final scene (these results hold no base.tgrv to start it from)")
          : QStringLiteral("A click opens the point's scene as its run started, to replay and rewind it");
  // The four texts go in with one arg() call, so a percent sign and digit within a figure's name
  // is not taken for a place to fill.
  hint_->setText(QStringLiteral("%1 from %2 (dark) to %3 (light); grey: not a number. %4, with its formula, mode and "
                                "Cool.")
                     .arg(QString::fromStdString(figure), QString::number(map_.low, 'g', 6),
                          QString::number(map_.high, 'g', 6), opens));
}

}  // namespace orb
