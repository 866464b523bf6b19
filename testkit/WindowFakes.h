#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <QLocale>
#include <QString>

#include "ui/UserPrompts.h"

// Stand-ins for the window's seams, its message boxes and its file dialogs,
// and a default locale that lasts for one test.
namespace orb::test {

// Records every box the window shows; questions take the next of `answers`
// (true for Yes), No once there are none left. "Save changes to ...?" is
// recorded apart and takes the next of `saveAnswers`, Discard once there are
// none left: a test that never speaks of it goes on as if nothing were asked.
class RecordingPrompts : public UserPrompts {
 public:
  void showError(QWidget*, const QString& message) override { errors.push_back(message); }
  void showInformation(QWidget*, const QString& message) override { notices.push_back(message); }
  bool askYesNo(QWidget*, const QString& question) override {
    questions.push_back(question);
    return nextAnswer();
  }
  // Recorded apart, so a test sees that the question came with No as its default.
  bool askYesNoDefaultNo(QWidget*, const QString& question) override {
    defaultNoQuestions.push_back(question);
    return nextAnswer();
  }
  std::vector<QString> errors, notices, questions, defaultNoQuestions;
  std::deque<bool> answers;

 private:
  bool nextAnswer() {
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }

 public:
  SaveChoice askSaveChanges(QWidget*, const QString& question) override {
    saveQuestions.push_back(question);
    if (saveAnswers.empty()) return SaveChoice::Discard;
    const SaveChoice choice = saveAnswers.front();
    saveAnswers.pop_front();
    return choice;
  }
  std::vector<QString> saveQuestions;
  std::deque<SaveChoice> saveAnswers;
};

// File dialogs that answer with the next scripted path; an empty path, or
// none left, is a cancelled dialog.
class ScriptedDialogs : public SceneFileDialogs {
 public:
  QString chooseSceneToOpen(QWidget*) override { return next(openPaths, openAsked); }
  QString chooseSceneToSave(QWidget*) override { return next(savePaths, saveAsked); }
  QString chooseFileToOpen(QWidget*, const QString&, const QString&) override { return next(openPaths, openAsked); }
  QString chooseExportFile(QWidget*, const QString& title, const QString& filter, const QString& suffix) override {
    exportAsked.push_back({title, filter, suffix});
    int asked = 0;
    return next(exportPaths, asked);
  }
  // What an export dialog was opened with.
  struct ExportRequest {
    QString title, filter, suffix;
    bool operator==(const ExportRequest&) const = default;
  };
  std::deque<QString> openPaths, savePaths, exportPaths;
  int openAsked = 0, saveAsked = 0;
  std::vector<ExportRequest> exportAsked;
  std::function<void()> whileOpen;  // runs while a dialog is open, as its event loop would

 private:
  QString next(std::deque<QString>& paths, int& asked) {
    ++asked;
    if (whileOpen) whileOpen();
    if (paths.empty()) return {};
    const QString path = paths.front();
    paths.pop_front();
    return path;
  }
};

// Sets the default locale for as long as it lives.
class LocaleScope {
 public:
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(previous_); }

 private:
  QLocale previous_;
};

}  // namespace orb::test
