#pragma once

namespace orb {

// Makes sure the process has the Qt application object that fonts and text
// drawing need. When it has none, one is made on the offscreen platform,
// which needs no display, and kept for the rest of the process; an
// application made by the caller (the window's) is used as it is.
void EnsureGuiApplication();

}  // namespace orb
