/*
 * Turns a JSON text into a tree of JsonValue by recursive descent, in one pass over the bytes with
 * no separate token step. ParseJson calls Run once on a fresh Parser; ParseValue picks a method by
 * the next character, and arrays and objects call it again for what they hold. The methods share
 * one cursor, moved only by Advance so that offset, line and column stay together. The first error
 * is stored with its place, and the false that reports it passes up through the callers to Run.
 */
#include "JsonReader.h"

#include <cstdint>

namespace tgrv {

std::string PositionText(const TextPosition& at) {
  return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column);
}

namespace {

// Bounds the recursion, and with it the stack that a text of nothing but '[' could use. The root
// has depth 0, so a value inside 64 containers still passes and one inside 65 is refused.
constexpr int kMaxDepth = 64;

// Holds only a view of the text, which must outlive the parse; the tree gets its own copies of
// names, strings and literals.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  JsonParse Run() {
    JsonParse result;
    SkipSpace();
    if (!ParseValue(result.value, 0)) return Fail(result);
    SkipSpace();
    // A complete value is not enough: in "1 2" the 2 is still unread here, and the document is
    // refused at column 3.
    if (pos_ < text_.size()) {
      error_ = "unexpected text after the end of the document";
      errorAt_ = Here();
      return Fail(result);
    }
    result.ok = true;
    return result;
  }

 private:
  JsonParse Fail(JsonParse& result) {
    result.ok = false;
    result.errorAt = errorAt_;
    result.error = error_;
    return result;
  }

  TextPosition Here() const { return {line_, column_}; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Reads without a bounds check, as Advance does, so callers rule out AtEnd first.
  char Peek() const { return text_[pos_]; }

  void Advance() {
    // Only a line feed starts a new line; the carriage return of a CR LF pair counts as one more
    // column.
    if (text_[pos_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++pos_;
  }

  // Returns false so that a caller can record the error and leave in one statement. The place is
  // the cursor's, so it must be called before moving past the offending character.
  bool Error(std::string message) {
    error_ = std::move(message);
    errorAt_ = Here();
    return false;
  }

  bool ErrorUnexpected(const char* expected) {
    if (AtEnd()) return Error(std::string("unexpected end of text, expected ") + expected);
    return Error(std::string("unexpected character '") + Peek() + "', expected " + expected);
  }

  void SkipSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) Advance();
  }

  bool ParseValue(JsonValue& value, int depth) {
    if (depth > kMaxDepth) return Error("nesting is deeper than 64 levels");
    // Taken before any character is consumed, so that it marks the value's first byte.
    value.at = Here();
    if (AtEnd()) return ErrorUnexpected("a value");
    switch (Peek()) {
      case '{': return ParseObject(value, depth);
      case '[': return ParseArray(value, depth);
      case '"': value.kind = JsonValue::Kind::String; return ParseString(value.text);
      // The kind and value are set before the word is checked; a misspelt word such as "trux" then
      // fails at its fourth character, and the whole parse with it.
      case 't': value.kind = JsonValue::Kind::Bool; value.boolean = true; return ParseWord("true");
      case 'f': value.kind = JsonValue::Kind::Bool; value.boolean = false; return ParseWord("false");
      case 'n': value.kind = JsonValue::Kind::Null; return ParseWord("null");
      default:
        if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return ParseNumber(value);
        return ErrorUnexpected("a value");
    }
  }

  bool ParseWord(std::string_view word) {
    for (char c : word) {
      if (AtEnd() || Peek() != c) return Error("invalid literal, expected '" + std::string(word) + "'");
      Advance();
    }
    return true;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Checks the grammar only and converts nothing, so no digits are lost and no magnitude is too
  // large at this stage.
  bool ParseNumber(JsonValue& value) {
    value.kind = JsonValue::Kind::Number;
    const std::size_t start = pos_;
    if (Peek() == '-') Advance();
    if (AtEnd() || !IsDigit(Peek())) return ErrorUnexpected("a digit");
    // A leading zero stands alone: "01" ends as the number 0, and the caller then refuses the 1 as
    // an unexpected character.
    if (Peek() == '0') {
      Advance();
    } else {
      while (!AtEnd() && IsDigit(Peek())) Advance();
    }
    if (!AtEnd() && Peek() == '.') {
      Advance();
      if (AtEnd() || !IsDigit(Peek())) return ErrorUnexpected("a digit");
      while (!AtEnd() && IsDigit(Peek())) Advance();
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      Advance();
      if (!AtEnd() && (Peek() == '+' || Peek() == '-')) Advance();
      if (AtEnd() || !IsDigit(Peek())) return ErrorUnexpected("a digit");
      while (!AtEnd() && IsDigit(Peek())) Advance();
    }
    value.text = std::string(text_.substr(start, pos_ - start));
    return true;
  }

  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Exactly four digits are taken, so the unit stays within 0xFFFF; any further digit belongs to
  // the string's text.
  bool ParseHex4(std::uint32_t& unit) {
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      if (AtEnd() || HexValue(Peek()) < 0) return ErrorUnexpected("four hexadecimal digits after \\u");
      unit = unit * 16 + static_cast<std::uint32_t>(HexValue(Peek()));
      Advance();
    }
    return true;
  }

  // Splits the code point into groups of six bits below a lead byte that tells the length. U+00E9
  // gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9. Surrogates must be paired or refused
  // beforehand, since they are not checked here.
  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  bool ParseString(std::string& out) {
    Advance();  // opening quote
    out.clear();
    while (true) {
      if (AtEnd()) return Error("unexpected end of text inside a string");
      const char c = Peek();
      if (c == '"') {
        Advance();
        return true;
      }
      // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Error("control character inside a string");
      if (c != '\\') {
        out.push_back(c);
        Advance();
        continue;
      }
      Advance();
      if (AtEnd()) return Error("unexpected end of text inside a string");
      const char e = Peek();
      Advance();
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          std::uint32_t unit = 0;
          if (!ParseHex4(unit)) return false;
          if (unit >= 0xD800 && unit < 0xDC00) {
            std::uint32_t low = 0;
            if (AtEnd() || Peek() != '\\') return Error("unpaired surrogate in \\u escape");
            Advance();
            if (AtEnd() || Peek() != 'u') return Error("unpaired surrogate in \\u escape");
            Advance();
            if (!ParseHex4(low)) return false;
            if (low < 0xDC00 || low >= 0xE000) return Error("unpaired surrogate in \\u escape");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          } else if (unit >= 0xDC00 && unit < 0xE000) {
            return Error("unpaired surrogate in \\u escape");
          }
          AppendUtf8(out, unit);
          break;
        }
        default: return Error(std::string("invalid escape '\\") + e + "'");
      }
    }
  }

  bool ParseArray(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Array;
    Advance();  // [
    SkipSpace();
    // The empty array is settled before the loop, because the loop demands a value each time
    // round. That is also why "[1,]" is refused: after the comma, ']' is no value.
    if (!AtEnd() && Peek() == ']') {
      value.end = Here();
      Advance();
      return true;
    }
    while (true) {
      SkipSpace();
      // The item is parsed in place. The reference stays valid because the nested call adds only
      // to the item's own lists, not to this one.
      value.items.emplace_back();
      if (!ParseValue(value.items.back(), depth + 1)) return false;
      SkipSpace();
      if (AtEnd()) return ErrorUnexpected("',' or ']'");
      if (Peek() == ',') {
        Advance();
        continue;
      }
      if (Peek() == ']') {
        value.end = Here();
        Advance();
        return true;
      }
      return ErrorUnexpected("',' or ']'");
    }
  }

  bool ParseObject(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Object;
    Advance();  // {
    SkipSpace();
    if (!AtEnd() && Peek() == '}') {
      value.end = Here();
      Advance();
      return true;
    }
    while (true) {
      SkipSpace();
      // Checked after a comma too, so a trailing comma before '}' is refused.
      if (AtEnd() || Peek() != '"') return ErrorUnexpected("a member name in double quotes");
      JsonValue::Member member;
      member.at = Here();
      if (!ParseString(member.name)) return false;
      SkipSpace();
      if (AtEnd() || Peek() != ':') return ErrorUnexpected("':'");
      Advance();
      SkipSpace();
      if (!ParseValue(member.value, depth + 1)) return false;
      // Repeated names are neither merged nor refused; each member is kept in text order, and the
      // choice is left to the reader of the tree.
      value.members.push_back(std::move(member));
      SkipSpace();
      if (AtEnd()) return ErrorUnexpected("',' or '}'");
      if (Peek() == ',') {
        Advance();
        continue;
      }
      if (Peek() == '}') {
        value.end = Here();
        Advance();
        return true;
      }
      return ErrorUnexpected("',' or '}'");
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
  std::string error_;
  TextPosition errorAt_;
};

}  // namespace

JsonParse ParseJson(std::string_view text) { return Parser(text).Run(); }

}  // namespace tgrv
