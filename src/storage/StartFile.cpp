#include "storage/StartFile.h"

#include <limits>

namespace orb {

std::string ParseStartFileText(std::string_view content) {
  // The first line ends at LF (a CR just before it belongs to the line end) or at the end of the file;
  // a lone CR is part of the entry.
  std::string_view line = content.substr(0, content.find('\n'));
  if (line.size() < content.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

IoResult ReadStartFile(const std::string& startPath, Global& g) {
  std::string content;
  if (IoResult result = ReadFileBytes(startPath, std::numeric_limits<std::size_t>::max(), content); !result.ok())
    return result;
  g.StartEntry = ParseStartFileText(content);
  return {};
}

IoResult WriteStartFile(const std::string& startPath, Global& g) {
  g.StartEntry = g.SceneFileName;
  return WriteFileAtomically(startPath, g.StartEntry.data(), g.StartEntry.size());
}

IoResult CreateStartFile(const std::string& startPath) { return WriteFileAtomically(startPath, "", 0); }

}  // namespace orb
