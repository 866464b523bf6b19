#include "storage/CommentFile.h"

#include <limits>

namespace orb {

namespace {

// Copies text with every line end (CR LF, lone CR, lone LF) replaced by lineEnd.
std::string ReplaceLineEnds(std::string_view text, const char* lineEnd) {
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

// A final line end gives a final empty line, so what CommentFileBytes wrote
// reads back as the same text.
std::string SplitCommentText(std::string_view content) { return ReplaceLineEnds(content, "\n"); }

// Line ends already in CR LF or CR form are taken as one line end each, never doubled.
std::string CommentFileBytes(std::string_view text) { return ReplaceLineEnds(text, "\r\n"); }

std::optional<std::string> ReadCommentFile(const std::string& path) {
  std::string content;
  if (!ReadFileBytes(path, std::numeric_limits<std::size_t>::max(), content).ok()) return std::nullopt;
  return SplitCommentText(content);
}

IoResult WriteCommentFile(const std::string& path, const std::string& text) {
  const std::string content = CommentFileBytes(text);
  return WriteFileAtomically(path, content.data(), content.size());
}

}  // namespace orb
