#pragma once

#include <array>
#include <functional>

#include <QDialog>
#include <QString>

#include "model/Global.h"
#include "session/SceneSession.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orb {

class DistanceCalculator;
class EditorTableModel;
class ParameterKeyFilter;
class SceneFileDialogs;
class UserPrompts;

// The taon editor: shows one taon of the state at a time with the table of
// all sixty, the time step, the fifteen law parameters and the scene name;
// "&Yes" applies the taon block, "Save As" writes the scene, "OK" writes it
// as the new current scene. Run modally; OK always ends with Accepted.
class TEditDlg : public QDialog {
  Q_OBJECT
 public:
  // taoscopeSelected tells whether the main window shows the Taoscope mode;
  // startFilePath is the start file that OK rewrites.
  TEditDlg(Global& g, std::function<bool()> taoscopeSelected, UserPrompts& prompts, SceneFileDialogs& dialogs,
           QString startFilePath, QWidget* parent = nullptr);
  ~TEditDlg() override;

  // Writes the state's positions (or velocities) of the present taons into
  // the table, with the headers of the current mode.
  void FillEditorTable();
  // Shows taon `row` (default: the table's current row) in the taon block.
  void ShowTaonInEditor();
  void ShowTaonInEditor(int row);
  // Reloads every field from the state: scene name, taon block, time step,
  // parameters, table. Runs whenever the dialog is shown or exposed.
  void FormPaint();

  // Switches the table between positions and velocities.
  void DaonsTableDblClick();
  // "&Yes": the taon block into the state, in the order X, Y, Z, U, V, W,
  // then the presence; stops at the first field that is no number.
  void SubmitClick();
  // "OK": asks for a file, reads the time step and parameters, writes the
  // scene and makes it the current scene and the start file's entry.
  void OKBtnClick();
  // "Save As": asks for a file, reads the time step and parameters, writes
  // the scene there; the current scene name and the start file stay.
  void SaveasClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildParameters();
  void buildTaonBlock();
  void buildCalculators();
  // Time step and parameters from their fields in the stored order; false
  // (after the error box) at the first field that is no number.
  bool ReadParameterFields();
  // Reads `field` into `target`; false after the error box when it is no number.
  bool ConvertField(QLineEdit* field, Extended& target);
  void showTaonRowChange(int row);
  // The save dialog's answer; the fields keep their typed texts meanwhile.
  QString chooseSceneFile();

  Global& g_;
  std::function<bool()> taoscopeSelected_;
  UserPrompts& prompts_;
  SceneFileDialogs& dialogs_;
  QString startFilePath_;
  // OK's and Save As's writes, on g_ and the start file; made after both.
  SceneSession session_;

  bool EditListVelocities = false;

  EditorTableModel* tableModel_ = nullptr;
  QTableView* DaonsTable = nullptr;
  ParameterKeyFilter* keyFilter_ = nullptr;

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
  // EditA1, EditB1, EditC1, EditD1, EditF1, EditA2 ... EditF3, the stored order.
  std::array<QLineEdit*, 15> parameterFields_{};
  QLineEdit* EditFileName = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  std::array<DistanceCalculator*, 4> calculators_{};
  bool exposeWatched_ = false;
  bool fileDialogOpen_ = false;
};

}  // namespace orb
