#pragma once

#include <QString>
#include <QStringList>

namespace orb {

// The scene file named on the program's command line (`arguments` as
// QCoreApplication::arguments() gives them, the program first), made
// absolute against the current folder; empty when there is none or the
// arguments cannot be read, and the program then starts as it always does.
QString SceneArgument(const QStringList& arguments);

}  // namespace orb
