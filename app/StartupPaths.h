#pragma once

#include <QString>

namespace orb {

// The start file "Start.-tg-" in the user's configuration folder of the
// application (created when missing).
QString DefaultStartFilePath();

// The folder of the program's help files: "help" beside the program when it
// is there (the build tree), else the installed share/orbilume/help.
QString DefaultHelpFolder();

}  // namespace orb
