#include "app/CommandLine.h"

#include <unistd.h>

#include <cerrno>

#include <QCommandLineParser>

#include "ui/SceneNameText.h"

namespace orb {

namespace {

// The folder the program runs in, as the bytes of its path; empty when it
// cannot be told.
std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

std::string SceneArgument(const std::vector<std::string>& arguments) {
  // Which argument is the scene is decided on the decoded words, where
  // decoding changes nothing that matters (the dashes of options); the
  // scene itself is then taken as the bytes given.
  QStringList decoded;
  for (const std::string& argument : arguments) decoded << DisplayName(argument);
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("scene"), QStringLiteral("The scene file to open."));
  if (!parser.parse(decoded) || parser.positionalArguments().isEmpty()) return {};
  // No option is declared, so every word after the program is a positional
  // one, but for a first "--" that ends the options.
  const std::size_t first = arguments.size() > 1 && arguments[1] == "--" ? 2 : 1;
  if (first >= arguments.size() || arguments[first].empty()) return {};
  const std::string& scene = arguments[first];
  // The start file keeps the path for the next start, which may begin in
  // another folder.
  if (scene.front() == '/') return scene;
  const std::string folder = CurrentFolder();
  return folder.empty() ? scene : folder + (folder.back() == '/' ? "" : "/") + scene;
}

QString SceneArgument(const QStringList& arguments) {
  std::vector<std::string> bytes;
  for (const QString& argument : arguments) bytes.push_back(FileSystemName(argument));
  return DisplayName(SceneArgument(bytes));
}

}  // namespace orb
