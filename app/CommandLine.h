#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace orb {

// The scene file named on the program's command line (`arguments` as the
// program received them, the program first), as the bytes it was given,
// made absolute against the current folder: a name that is not valid UTF-8
// keeps its bytes and so still names its file. Empty when there is none or
// the arguments cannot be read (an unknown option), and the program then
// starts as it always does.
std::string SceneArgument(const std::vector<std::string>& arguments);

// The same for arguments as QCoreApplication::arguments() gives them
// (decoded, so a name that is not valid UTF-8 has lost its bytes).
QString SceneArgument(const QStringList& arguments);

}  // namespace orb
