#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tgrv {

// A place in a text: 1-based line and column (columns count bytes).
struct TextPosition {
  int line = 1;
  int column = 1;
};

// "line L, column C"
std::string PositionText(const TextPosition& at);

// Turns byte offsets of one text into lines and columns. It moves forward
// from the last offset asked for, so a reader that asks in text order pays
// for each byte once; an earlier offset is counted again from the start.
class TextPositions {
 public:
  explicit TextPositions(std::string_view text) : text_(text) {}

  // The place of the byte at `offset`; text.size() is the place just past the end.
  TextPosition At(std::size_t offset);

 private:
  std::string_view text_;
  std::size_t offset_ = 0;
  TextPosition at_;
};

}  // namespace tgrv
