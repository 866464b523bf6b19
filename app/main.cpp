#include <QApplication>

#include "app/CommandLine.h"
#include "app/StartupPaths.h"
#include "ui/AboutBox.h"
#include "ui/EditDlg.h"
#include "ui/MainForm.h"
#include "ui/UserPrompts.h"

// The window program: the main window (whose creation runs the start-up),
// the taon editor and the About box, hidden, then the message loop until the
// main window is closed. A scene file given as the argument is opened as
// File > Open opens it, once the window is shown.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("orbilume"));
  // No display name: on X11 Qt would append it to the title, which is the caption alone.
  QApplication::setApplicationVersion(QStringLiteral("1.1"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.orbilume.Orbilume"));

  orb::MessageBoxPrompts prompts;
  orb::QtSceneFileDialogs dialogs;
  const QString startFile = orb::DefaultStartFilePath();
  orb::TMainForm MainForm({startFile, prompts, dialogs, orb::DefaultHelpFolder()});

  orb::TEditDlg EditDlg(
      MainForm.workspace().Session(), [&MainForm] { return MainForm.taoscopeSelected(); }, prompts, dialogs,
      &MainForm);
  MainForm.setEditDialog(&EditDlg);

  orb::TAboutBox AboutBox(&MainForm);
  MainForm.setAboutBox(&AboutBox);

  MainForm.show();
  // The arguments as the bytes given (what Qt's own options left of them):
  // a scene name that is not valid UTF-8 still names its file.
  if (const std::string scene = orb::SceneArgument(std::vector<std::string>(argv, argv + argc)); !scene.empty())
    MainForm.openSceneFile(scene);
  return app.exec();
}
