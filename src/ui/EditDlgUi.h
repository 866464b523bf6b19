#pragma once

#include <array>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orb {

class DistanceCalculator;
class EditorTableModel;
class ParameterKeyFilter;
class UserPrompts;

// What the taon editor looks like: the parameter fields with their group
// ranges, the taon table, the taon block, the time step, the scene name,
// the buttons and the four distance calculators, at their design places and
// under their design names. The dialog connects its buttons and its table to
// its handlers (each calculator handles its own two buttons). The dialog
// inherits it privately, so that the handlers name the controls as the
// design does.
class EditDlgUi {
 public:
  // Builds every control of `dialog` as designed and gives the dialog its
  // title, font and fixed size. The calculators read the table's cells and
  // report what they cannot read through `prompts`.
  void setupUi(QDialog* dialog, UserPrompts& prompts);

  EditorTableModel* tableModel_ = nullptr;  // the table's cells, made with the table
  QTableView* DaonsTable = nullptr;
  ParameterKeyFilter* keyFilter_ = nullptr;  // the keys the number fields that filter take

  QLabel* NumberOfTaon = nullptr;
  QLineEdit* EditX = nullptr;
  QLineEdit* EditY = nullptr;
  QLineEdit* EditZ = nullptr;
  QLineEdit* EditV = nullptr;
  QLineEdit* EditU = nullptr;
  QLineEdit* EditW = nullptr;
  QCheckBox* DaoTrue = nullptr;
  QPushButton* Submit = nullptr;
  QPushButton* Saveas = nullptr;

  QLineEdit* EditDT = nullptr;
  // The fields of the law parameters ("Edit" and the name), in LawParameters' order.
  std::array<QLineEdit*, 15> parameterFields_{};
  QLineEdit* EditFileName = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  std::array<DistanceCalculator*, 4> calculators_{};

 private:
  void buildParameters(QDialog* dialog);
  void buildTaonBlock(QDialog* dialog);
  void buildCalculators(QDialog* dialog, UserPrompts& prompts);
};

}  // namespace orb
