#ifdef ORB_WITH_WINDOW

#include <QApplication>

#include "ui/AboutBox.h"
#include "ui/EditDlg.h"
#include "ui/MainForm.h"
#include "ui/StartupPaths.h"
#include "ui/UserPrompts.h"

// The window program: the main window (whose creation runs the start-up),
// the taon editor and the About box, hidden, then the message loop until the
// main window is closed. It takes no arguments.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("orbilume"));
  QApplication::setApplicationDisplayName(QStringLiteral("Orbilume"));
  QApplication::setApplicationVersion(QStringLiteral("1.1"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.orbilume.Orbilume"));

  orb::MessageBoxPrompts prompts;
  orb::QtSceneFileDialogs dialogs;
  const QString startFile = orb::DefaultStartFilePath();
  orb::TMainForm MainForm({startFile, prompts, dialogs, orb::DefaultHelpFolder()});

  orb::TEditDlg EditDlg(
      MainForm.state(), [&MainForm] { return MainForm.taoscopeSelected(); }, prompts, dialogs, startFile, &MainForm);
  MainForm.setEditDialog(&EditDlg);

  orb::TAboutBox AboutBox(&MainForm);
  MainForm.setAboutBox(&AboutBox);

  MainForm.show();
  return app.exec();
}

#else

#include <cstdio>

#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "view/NumberText.h"

// Built without the window library: the easy square stepped 1000 times, in
// the number format.
int main() {
  orb::Global square = orb::MakeEasySquareScene();
  const orb::LawSettings settings;
  for (int step = 0; step < 1000; ++step) {
    if (orb::StepScene(square, settings) != orb::StepResult::Ok) {
      std::fprintf(stderr, "Invalid floating point operation at step %d\n", step + 1);
      return 1;
    }
  }
  std::puts("The easy square after 1000 steps:");
  for (int k = 1; k <= 4; ++k)
    std::printf("%d %s %s %s\n", k, orb::FormatNumber(square.X[k]).c_str(), orb::FormatNumber(square.Y[k]).c_str(),
                orb::FormatNumber(square.Z[k]).c_str());
  return 0;
}

#endif
