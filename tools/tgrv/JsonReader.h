#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tgrv {

// A place in a text: 1-based line and column (columns count bytes).
struct TextPosition {
  int line = 1;
  int column = 1;
};

// "line L, column C"
std::string PositionText(const TextPosition& at);

// One JSON value with the place where it starts; numbers keep their text.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  TextPosition at;
  bool boolean = false;
  std::string text;  // a string's value, or a number's literal
  std::vector<JsonValue> items;
  struct Member;
  std::vector<Member> members;  // in text order
  TextPosition end;             // the closing bracket or brace of an array or object
};

struct JsonValue::Member {
  std::string name;
  TextPosition at;  // the name's opening quote
  JsonValue value;
};

// A parsed document, or where and why the text is not one.
struct JsonParse {
  bool ok = false;
  JsonValue value;
  TextPosition errorAt;
  std::string error;
};

// Parses one JSON document (RFC 8259) with nothing but white space after it.
// Nesting deeper than 64 levels is refused rather than followed.
JsonParse ParseJson(std::string_view text);

}  // namespace tgrv
