#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include "model/Global.h"
#include "session/SceneSession.h"
#include "ui/DoubleClickWatcher.h"
#include "ui/EditDlgUi.h"
#include "ui/ExposeWatcher.h"
#include "ui/FullTextWatcher.h"

class QLineEdit;

namespace orb {

class SceneFileDialogs;
class UserPrompts;

// The taon editor: shows one taon of the state at a time with the table of
// all sixty, the time step, the fifteen law parameters and the scene name;
// "&Yes" applies the taon block, "Save As" writes the scene, "OK" writes it
// as the new current scene. Run modally; OK always ends with Accepted. Its
// controls are built by EditDlgUi; the dialog connects them to its handlers.
class TEditDlg : public QDialog, private EditDlgUi {
  Q_OBJECT
 public:
  // Edits the state of `session`, through which OK and Save As write (the
  // main window's, so that its Save knows what the editor wrote);
  // taoscopeSelected tells whether the main window shows the Taoscope mode.
  TEditDlg(SceneSession& session, std::function<bool()> taoscopeSelected, UserPrompts& prompts,
           SceneFileDialogs& dialogs, QWidget* parent = nullptr);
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

 private slots:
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

 signals:
  // Around every change "&Yes", OK and Save As make to the state, so that
  // the main window can keep it for undo; `text` names the change.
  void changeBegins();
  void changeEnds(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Time step and parameters from their fields in the stored order; false
  // (after the error box) at the first field that is no number.
  bool ReadParameterFields();
  void showTaonRowChange(int row);
  // The save dialog's answer; the fields keep their typed texts meanwhile.
  QString chooseSceneFile();

  SceneSession& session_;
  Global& g_;
  std::function<bool()> taoscopeSelected_;
  UserPrompts& prompts_;
  SceneFileDialogs& dialogs_;

  bool EditListVelocities = false;
  bool fileDialogOpen_ = false;
  QString savedCopyName_;  // the file Save As last wrote while the editor is open

  // The events the handlers hear of through watchers. Members, so that they
  // go before the controls do: a control's last events call no handler.
  DoubleClickWatcher tableDoubleClicks_{DoubleClickWatcher::Afterwards::PassOn};  // DaonsTableDblClick
  ExposeWatcher exposeWatcher_;  // the dialog uncovered: FormPaint
  FullTextWatcher fullText_;     // the fields' whole text: elided when too long, as tooltip
};

}  // namespace orb
