#include "storage/CommentFile.h"

#include <limits>

namespace orb {

namespace {

// Copies text with every line end (CR LF, lone CR, lone LF) replaced by lineEnd.
std::string ReplaceLineEnds(const std::string& text, const char* lineEnd) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += lineEnd;
    } else if (c == '\n') {
      out += lineEnd;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string CommentFileName(const std::string& sceneFileName) {
  const std::size_t keep = sceneFileName.size() >= 4 ? sceneFileName.size() - 4 : sceneFileName.size();
  return sceneFileName.substr(0, keep) + ".txt";
}

// A final line end gives a final empty line, so what WriteCommentFile wrote
// reads back as the same text.
std::optional<std::string> ReadCommentFile(const std::string& path) {
  std::string content;
  if (!ReadFileBytes(path, std::numeric_limits<std::size_t>::max(), content).ok()) return std::nullopt;
  return ReplaceLineEnds(content, "\n");
}

IoResult WriteCommentFile(const std::string& path, const std::string& text) {
  // Line ends already in CR LF or CR form are taken as one line end each, never doubled.
  const std::string content = ReplaceLineEnds(text, "\r\n");
  return WriteFileAtomically(path, content.data(), content.size());
}

}  // namespace orb
