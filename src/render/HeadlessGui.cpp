#include "render/HeadlessGui.h"

#include <QGuiApplication>

namespace orb {

namespace {

// An application on the offscreen platform. It keeps references to its
// arguments for its whole life.
std::unique_ptr<QGuiApplication> OffscreenApplication() {
  static int argc = 3;
  static char name[] = "orbilume", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  // Never destroyed: pictures may be drawn until the process ends.
  static QGuiApplication* application = OffscreenApplication().release();
  (void)application;
}

GuiApplicationScope::GuiApplicationScope() {
  if (!QCoreApplication::instance()) own_ = OffscreenApplication();
}

GuiApplicationScope::~GuiApplicationScope() = default;

}  // namespace orb
