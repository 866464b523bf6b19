#pragma once

#include <QString>

class QWidget;

namespace orb {

// The answer to "Save changes to ...?".
enum class SaveChoice { Save, Discard, Cancel };

// The message boxes the windows show. The program uses the QMessageBox kind;
// tests put in one that records what was asked and answers as told.
class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  // A failure: the error box with the message.
  virtual void showError(QWidget* parent, const QString& message) = 0;
  // A notice with an OK button.
  virtual void showInformation(QWidget* parent, const QString& message) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool askYesNo(QWidget* parent, const QString& question) = 0;
  // A question with Yes and No before a step that may destroy something:
  // No is the default, so a hasty Enter keeps what is there. True for Yes.
  // Boxes without a default button ask it as askYesNo does.
  virtual bool askYesNoDefaultNo(QWidget* parent, const QString& question) { return askYesNo(parent, question); }
  // A question with Save, Discard and Cancel; a box closed otherwise is Cancel.
  virtual SaveChoice askSaveChanges(QWidget* parent, const QString& question) = 0;
};

// Modal QMessageBox boxes.
class MessageBoxPrompts : public UserPrompts {
 public:
  void showError(QWidget* parent, const QString& message) override;
  void showInformation(QWidget* parent, const QString& message) override;
  bool askYesNo(QWidget* parent, const QString& question) override;
  bool askYesNoDefaultNo(QWidget* parent, const QString& question) override;
  SaveChoice askSaveChanges(QWidget* parent, const QString& question) override;
};

// The file dialogs for scenes ("Taons files (*.tgrv)", default extension "tgrv",
// no question before replacing a file) and for the exports. An empty result
// means cancelled.
class SceneFileDialogs {
 public:
  virtual ~SceneFileDialogs() = default;
  virtual QString chooseSceneToOpen(QWidget* parent) = 0;
  virtual QString chooseSceneToSave(QWidget* parent) = 0;
  // The file an export is written to, with the dialog's title, one filter
  // such as "PNG images (*.png)" and the suffix a name without one gets.
  // Dialogs made for the scene commands alone answer cancelled.
  virtual QString chooseExportFile(QWidget* parent, const QString& title, const QString& filter,
                                   const QString& defaultSuffix);
  // Another file to read, such as a sweep's results.csv; cancelled unless made for it.
  virtual QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter);
};

// QFileDialog dialogs.
class QtSceneFileDialogs : public SceneFileDialogs {
 public:
  QString chooseSceneToOpen(QWidget* parent) override;
  QString chooseSceneToSave(QWidget* parent) override;
  // Asks before an existing file is replaced.
  QString chooseExportFile(QWidget* parent, const QString& title, const QString& filter,
                           const QString& defaultSuffix) override;
  QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter) override;
};

}  // namespace orb
