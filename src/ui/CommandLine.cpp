#include "ui/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace orb {

QString SceneArgument(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("scene"), QStringLiteral("The scene file to open."));
  if (!parser.parse(arguments)) return {};
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty() || positional.front().isEmpty()) return {};
  // The start file keeps the path for the next start, which may begin in
  // another folder.
  return QFileInfo(positional.front()).absoluteFilePath();
}

}  // namespace orb
