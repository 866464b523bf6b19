/*
 * Finds the start file and the help folder; the application object must exist and its name be set
 * first, since Qt derives these paths from them.
 */
#include "app/StartupPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orb {

QString DefaultStartFilePath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  // A folder that cannot be made shows up as the start file's creation error.
  QDir().mkpath(folder);
  return QDir(folder).filePath(QStringLiteral("Start.-tg-"));
}

QString DefaultHelpFolder() {
  const QDir program(QCoreApplication::applicationDirPath());
  const QString beside = program.filePath(QStringLiteral("help"));
  if (QFileInfo(beside).isDir()) return beside;
  // For a program in /usr/bin this leads to /usr/share/orbilume/help, once cleanPath has folded
  // the "..".
  const QString installed = program.filePath(QStringLiteral("../share/orbilume/help"));
  if (QFileInfo(installed).isDir()) return QDir::cleanPath(installed);
  const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("orbilume/help"),
                                               QStandardPaths::LocateDirectory);
  // With no help folder found, the result is a path that does not exist, not an empty one.
  return found.isEmpty() ? beside : found;
}

}  // namespace orb
