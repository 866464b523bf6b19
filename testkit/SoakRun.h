#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QTemporaryDir>

#include "storage/SceneRecord.h"
#include "ui/UserPrompts.h"

namespace orb {
class TMainForm;
class TEditDlg;
}  // namespace orb

namespace orb::soak {

// Records every box instead of showing it; every question is answered No,
// and "Save changes to ...?" Discard (counted apart, as no box of the session's own).
class SoakPrompts : public UserPrompts {
 public:
  void showError(QWidget*, const QString& message) override { boxes.push_back(message); }
  void showInformation(QWidget*, const QString& message) override { boxes.push_back(message); }
  bool askYesNo(QWidget*, const QString& question) override {
    boxes.push_back(question);
    return false;
  }
  SaveChoice askSaveChanges(QWidget*, const QString&) override {
    ++saveQuestions;
    return SaveChoice::Discard;
  }
  std::vector<QString> boxes;
  int saveQuestions = 0;
};

// File dialogs that answer with the next queued path; none queued is a
// cancelled dialog.
class SoakDialogs : public SceneFileDialogs {
 public:
  QString chooseSceneToOpen(QWidget*) override { return next(openPaths); }
  QString chooseSceneToSave(QWidget*) override { return next(savePaths); }
  std::deque<QString> openPaths, savePaths;

 private:
  static QString next(std::deque<QString>& paths) {
    if (paths.empty()) return {};
    QString p = paths.front();
    paths.pop_front();
    return p;
  }
};

// The process's memory: resident now and at its peak (from /proc/self), and
// the bytes the allocator holds for live blocks.
struct MemoryUse {
  std::size_t residentBytes = 0;
  std::size_t peakResidentBytes = 0;
  std::size_t heapBytes = 0;
};

// The memory use at this moment.
MemoryUse CurrentMemoryUse();

// True when the allocator holds freed blocks back for a while (as the
// address sanitizer's quarantine does), so that resident memory grows
// without the program keeping anything.
bool AllocatorKeepsFreedBlocks();

// A long session on the real main window: the sixty-taon scene, written to a
// temporary folder and opened through File > Open, is run again and again
// with Go and Stop while the view is turned, zoomed, panned and dragged, the
// listing is switched, the editor is opened and closed, and the scene is
// saved and reloaded. After every run and reload it checks that the step
// counter and the state agree with what was done; what it finds is kept in
// problems().
class SoakRun {
 public:
  SoakRun();
  ~SoakRun();
  SoakRun(const SoakRun&) = delete;
  SoakRun& operator=(const SoakRun&) = delete;

  // Plays one round of the session; `round` picks the variant of each action.
  void playRound(int round);

  // Steps made in all rounds so far.
  long long totalSteps() const { return totalSteps_; }
  // Runs that ended by a floating-point fault.
  int faultRuns() const { return faultRuns_; }
  // What did not agree, one line each; empty while all is well.
  const std::vector<std::string>& problems() const { return problems_; }

  TMainForm& form() { return *form_; }

 private:
  // Runs until `steps` steps are made (or a fault ends the run); the actions
  // of `variant` happen between the steps.
  void run(int steps, int variant);
  void actDuringRun(int step, int variant);
  // File > New; the editor is closed with OK (its file dialog cancelled) or Cancel.
  void useEditor(bool ok, int variant);
  void openScene();
  void saveAsThenSave(int variant);
  void reload();
  void checkIdleState(const char* where);
  void problem(const std::string& text);

  QTemporaryDir dir_;
  QString scenePath_;
  SoakPrompts prompts_;
  SoakDialogs dialogs_;
  std::unique_ptr<TMainForm> form_;
  TEditDlg* editor_ = nullptr;  // owned by the window

  int stepsSinceReset_ = 0;  // what StepCount must read while idle
  long long totalSteps_ = 0;
  int faultRuns_ = 0;
  std::size_t boxesSeen_ = 0;
  SceneRecord saved_{};  // the record of the last Save
  std::vector<std::string> problems_;
};

}  // namespace orb::soak
