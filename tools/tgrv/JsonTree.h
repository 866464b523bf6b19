#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TextPosition.h"

namespace tgrv {

// One JSON value with the place where it starts; numbers keep their text.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  TextPosition at;
  bool boolean = false;
  std::string text;  // a string's value, or a number's literal as written
  std::vector<JsonValue> items;
  struct Member;
  std::vector<Member> members;  // in text order, repeated names included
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

// Parses one JSON document (RFC 8259) with nothing but white space after it;
// a UTF-8 byte order mark before it is skipped. Nesting deeper than 64 levels
// is refused rather than followed. A syntax error is placed at the start of
// the token that cannot be read or cannot stand where it is, or at the end of
// the text when the text stops short.
JsonParse ParseJson(std::string_view text);

}  // namespace tgrv
