/*
 * Puts the windows' questions and file choices to the user through modal Qt dialogs, and turns
 * Qt's answers into a bool, a SaveChoice or a path. No call leaves state behind for the next.
 * Dismissing a dialog gives the answer that changes nothing: false, Cancel or an empty string, so
 * callers need no separate test for a closed box.
 */
#include "ui/UserPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace orb {

namespace {
constexpr QLatin1StringView kSceneFilter("Taons files (*.tgrv)");
}

void MessageBoxPrompts::showError(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, QStringLiteral("Orbilume"), message);
}

void MessageBoxPrompts::showInformation(QWidget* parent, const QString& message) {
  QMessageBox::information(parent, QStringLiteral("Orbilume"), message);
}

bool MessageBoxPrompts::askYesNo(QWidget* parent, const QString& question) {
  return QMessageBox::question(parent, QStringLiteral("Orbilume"), question,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxPrompts::askYesNoDefaultNo(QWidget* parent, const QString& question) {
  return QMessageBox::question(parent, QStringLiteral("Orbilume"), question, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

SaveChoice MessageBoxPrompts::askSaveChanges(QWidget* parent, const QString& question) {
  // Save is the default button, so Enter saves. The default branch takes in the Cancel button as
  // well as Escape and the closed box.
  switch (QMessageBox::warning(parent, QStringLiteral("Orbilume"), question,
                               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save:
      return SaveChoice::Save;
    case QMessageBox::Discard:
      return SaveChoice::Discard;
    default:
      return SaveChoice::Cancel;
  }
}

QString QtSceneFileDialogs::chooseSceneToOpen(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Open"), QString(), kSceneFilter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);  // a typed name need not exist
  // A typed "run1" comes back as "run1.tgrv".
  dialog.setDefaultSuffix(QStringLiteral("tgrv"));
  // The list is tested before first(), which needs a non-empty one.
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

QString QtSceneFileDialogs::chooseSceneToSave(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Save As"), QString(), kSceneFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // An existing name is accepted at once and the path returned does not tell so; a question about
  // it would have to come from the caller.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setDefaultSuffix(QStringLiteral("tgrv"));
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

// The base versions have bodies, so a class with only the scene dialogs still compiles; its empty
// answer reads as cancelled.
QString SceneFileDialogs::chooseExportFile(QWidget*, const QString&, const QString&, const QString&) { return {}; }

QString SceneFileDialogs::chooseFileToOpen(QWidget*, const QString&, const QString&) { return {}; }

QString QtSceneFileDialogs::chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter) {
  // Unlike chooseSceneToOpen, this accepts only a file that exists.
  return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QString QtSceneFileDialogs::chooseExportFile(QWidget* parent, const QString& title, const QString& filter,
                                             const QString& defaultSuffix) {
  QFileDialog dialog(parent, title, QString(), filter);
  // In save mode QFileDialog asks about overwriting by itself; leaving DontConfirmOverwrite unset,
  // unlike in chooseSceneToSave, keeps that question.
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(defaultSuffix);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

}  // namespace orb
