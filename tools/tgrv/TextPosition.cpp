/*
 * Finds lines and columns by walking the text and keeping its place between calls; an offset past
 * the end counts as the end.
 */
#include "TextPosition.h"

namespace tgrv {

std::string PositionText(const TextPosition& at) {
  return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column);
}

TextPosition TextPositions::At(std::size_t offset) {
  if (offset > text_.size()) offset = text_.size();
  if (offset < offset_) {
    offset_ = 0;
    at_ = {};
  }
  for (; offset_ < offset; ++offset_) {
    // A line feed belongs to the line it ends.
    if (text_[offset_] == '\n') {
      ++at_.line;
      at_.column = 1;
    } else {
      ++at_.column;
    }
  }
  return at_;
}

}  // namespace tgrv
