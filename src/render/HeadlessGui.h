#pragma once

#include <memory>

class QGuiApplication;

namespace orb {

// Makes sure the process has the Qt application object that fonts and text
// drawing need. When it has none, one is made on the offscreen platform,
// which needs no display, and kept for the rest of the process (the Python
// module's pictures); an application made by the caller (the window's) is
// used as it is.
void EnsureGuiApplication();

// The same for a stretch of a program (a tgrv command, a test run): the
// application it makes, if it makes one, ends with the scope, and with it
// what fonts hold.
class GuiApplicationScope {
 public:
  GuiApplicationScope();
  ~GuiApplicationScope();
  GuiApplicationScope(const GuiApplicationScope&) = delete;
  GuiApplicationScope& operator=(const GuiApplicationScope&) = delete;

 private:
  std::unique_ptr<QGuiApplication> own_;
};

}  // namespace orb
