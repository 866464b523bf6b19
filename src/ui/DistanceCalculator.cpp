#include "ui/DistanceCalculator.h"

#include <cmath>
#include <limits>
#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "ui/DesignStyle.h"
#include "ui/LocaleNumbers.h"
#include "ui/UserPrompts.h"

namespace orb {

namespace {

struct Point {
  Extended x, y, z;
  bool finite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

// A cell's number: the table writes a value that is no finite number as
// "INF", "-INF" or "NAN", and such a row is measured with that value.
std::optional<Extended> CellNumber(const QString& text) {
  if (text == QLatin1String("INF")) return std::numeric_limits<Extended>::infinity();
  if (text == QLatin1String("-INF")) return -std::numeric_limits<Extended>::infinity();
  if (text == QLatin1String("NAN")) return std::numeric_limits<Extended>::quiet_NaN();
  return TextToNumber(text);
}

QString InvalidIntegerText(const QString& text) {
  return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

// The three coordinate texts of `row`, read and converted in column order.
std::optional<Point> ReadRow(int row, const CellTextReader& cellText, QString& error) {
  Extended value[3];
  for (int column = 1; column <= 3; ++column) {
    const std::optional<QString> text = cellText(column, row);
    if (!text) {
      error = QStringLiteral("Grid index out of range");
      return std::nullopt;
    }
    const std::optional<Extended> number = CellNumber(*text);
    if (!number) {
      error = InvalidNumberText(*text);
      return std::nullopt;
    }
    value[column - 1] = *number;
  }
  return Point{value[0], value[1], value[2]};
}

std::optional<int> ReadTaonNumber(const QString& text, QString& error) {
  bool ok = false;
  const int number = text.toInt(&ok, 10);
  if (!ok) {
    error = InvalidIntegerText(text);
    return std::nullopt;
  }
  return number;
}

}  // namespace

Extended EuclideanDistance(Extended x1, Extended y1, Extended z1, Extended x2, Extended y2, Extended z2) {
  const Extended dx = x2 - x1;
  const Extended dy = y2 - y1;
  const Extended dz = z2 - z1;
  const Extended sum = (dx * dx + dy * dy) + dz * dz;
  return std::sqrt(sum);
}

DistanceOutcome CalculateDistance(const QString& firstNumber, const QString& secondNumber,
                                  const CellTextReader& cellText) {
  DistanceOutcome outcome;
  const std::optional<int> i = ReadTaonNumber(firstNumber, outcome.error);
  if (!i) return outcome;
  const std::optional<Point> first = ReadRow(*i, cellText, outcome.error);
  if (!first) return outcome;
  const std::optional<int> j = ReadTaonNumber(secondNumber, outcome.error);
  if (!j) return outcome;
  const std::optional<Point> second = ReadRow(*j, cellText, outcome.error);
  if (!second) return outcome;

  const Extended d = EuclideanDistance(first->x, first->y, first->z, second->x, second->y, second->z);
  // Finite coordinates near the top of the range can square beyond it: an
  // error, never an "INF" shown as their distance. A row that is not finite
  // has a distance that is not either, and it is shown as such.
  if (!std::isfinite(d) && first->finite() && second->finite()) {
    outcome.error = QStringLiteral("Floating point overflow");
    return outcome;
  }
  outcome.text = NumberToText(d);
  return outcome;
}

DistanceCalculator::DistanceCalculator(int number, QPoint origin, QWidget* dialog, CellTextReader cellText,
                                       UserPrompts& prompts)
    : QObject(dialog), dialog_(dialog), cellText_(std::move(cellText)), prompts_(prompts) {
  const QString n = QString::number(number);
  const auto place = [&](QWidget* w, int dx, int dy, int width, int height) {
    w->setGeometry(origin.x() + dx, origin.y() + dy, width, height);
  };
  const auto label = [&](const QString& text, int dx, int dy) {
    auto* l = new QLabel(text, dialog);
    l->move(origin.x() + dx, origin.y() + dy);
    l->adjustSize();
  };
  const auto field = [&](const QString& name, int dx, int width) {
    auto* e = new QLineEdit(QStringLiteral("0"), dialog);
    e->setObjectName(name);
    place(e, dx, 16, width, 21);
    return e;
  };

  label(QStringLiteral("Calculation of distance ") + n, 0, 0);
  label(QStringLiteral("Result ") + n, 128, 0);
  firstNumber_ = field(QStringLiteral("EditCal%1Part1").arg(n), 0, 25);
  secondNumber_ = field(QStringLiteral("EditCal%1Part2").arg(n), 40, 25);
  result_ = field(QStringLiteral("EditResult") + n, 72, 97);
  // 10 pixels instead of the dialog's 8 points: a distance with all its 15
  // digits fits the field's 97 pixels.
  QFont resultFont = DialogFont();
  resultFont.setPixelSize(10);
  result_->setFont(resultFont);
  // A distance below 1 has a "0." in front of its 15 digits: the text may
  // use the 2 pixels either side that QLineEdit keeps free.
  result_->setTextMargins(-2, 0, -2, 0);

  calculate_ = new QPushButton(QStringLiteral("Calculate ") + n, dialog);
  calculate_->setObjectName(QStringLiteral("Calculate") + n);
  place(calculate_, 0, 40, 65, 25);
  reset_ = new QPushButton(QStringLiteral("Reset ") + n, dialog);
  reset_->setObjectName(QStringLiteral("Reset") + n);
  place(reset_, 72, 40, 97, 25);

  connect(calculate_, &QPushButton::clicked, this, &DistanceCalculator::CalculateClick);
  connect(reset_, &QPushButton::clicked, this, &DistanceCalculator::ResetClick);
}

void DistanceCalculator::CalculateClick() {
  const DistanceOutcome outcome = CalculateDistance(firstNumber_->text(), secondNumber_->text(), cellText_);
  if (!outcome.ok()) {
    prompts_.showError(dialog_, outcome.error);
    return;
  }
  result_->setText(outcome.text);
  // From its first digit, should the text still be wider than the field.
  result_->setCursorPosition(0);
}

void DistanceCalculator::ResetClick() {
  firstNumber_->setText(QStringLiteral("0"));
  secondNumber_->setText(QStringLiteral("0"));
  result_->setText(QStringLiteral("0"));
}

}  // namespace orb
