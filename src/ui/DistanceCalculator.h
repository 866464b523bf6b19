#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPoint>
#include <QString>

#include "model/Extended.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace orb {

class UserPrompts;

// The text of the editor table's cell (column, row); empty beyond the last
// row; nothing for a row index the table refuses (a negative one).
using CellTextReader = std::function<std::optional<QString>(int column, int row)>;

// The result of one calculation: the distance in the general number format,
// or the message of the first value that could not be read.
struct DistanceOutcome {
  QString text;
  QString error;
  bool ok() const { return error.isEmpty(); }
};

// sqrt(((x2-x1)^2 + (y2-y1)^2) + (z2-z1)^2), summed in that order in Extended.
Extended EuclideanDistance(Extended x1, Extended y1, Extended z1, Extended x2, Extended y2, Extended z2);

// Reads the two taon numbers and the three coordinate texts of each one's
// table row (first number, its row, second number, its row), and gives the
// distance of the two points as the table shows them.
DistanceOutcome CalculateDistance(const QString& firstNumber, const QString& secondNumber,
                                  const CellTextReader& cellText);

// One of the editor's four distance calculators: two taon-number fields, a
// result field, "Calculate n" and "Reset n", placed on the dialog at the
// offsets of calculator 1 from `origin` (the place of its caption).
class DistanceCalculator : public QObject {
  Q_OBJECT
 public:
  DistanceCalculator(int number, QPoint origin, QWidget* dialog, CellTextReader cellText, UserPrompts& prompts);

  // The calculation: the result field shows the distance, or keeps its text
  // when a value cannot be read (the error box says which).
  void CalculateClick();
  // Both number fields and the result back to "0".
  void ResetClick();

 private:
  QWidget* dialog_;
  CellTextReader cellText_;
  UserPrompts& prompts_;
  QLineEdit* firstNumber_;
  QLineEdit* secondNumber_;
  QLineEdit* result_;
  QPushButton* calculate_;
  QPushButton* reset_;
};

}  // namespace orb
