#include "render/HeadlessGui.h"

#include <QGuiApplication>

namespace orb {

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  // The application keeps references to its arguments for its whole life.
  static int argc = 3;
  static char name[] = "orbilume", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  // Never destroyed: pictures may be drawn until the process ends.
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}

}  // namespace orb
