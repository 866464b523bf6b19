// The tree is built from the SAX events of nlohmann's parser, which does all
// of the checking. Its own value type is not used: it keeps neither where a
// value stands in the text nor a number's literal, and both are needed, the
// first for messages, the second so that no number is ever rounded through a
// double on its way to the reader.
//
// SAX events carry no places, so the builder follows the text itself: every
// event is one token, in text order, and between two tokens there is only
// white space and at most one ',' or ':'. From the end of the last token the
// next one is found without reading any JSON grammar again.
#include "JsonTree.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

namespace tgrv {

namespace {

// The parser converts every number with a fraction or an exponent and
// refuses one that does not fit its floating-point type. The tree keeps the
// literal alone, so the widest type makes the parser refuse only what no
// 80-bit value holds either (1e99999), and leaves smaller ranges to the reader.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, long double>;

constexpr std::size_t kMaxDepth = 64;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kMaxReasonLength = 100;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsSeparator(char c) { return c == ',' || c == ':'; }
bool IsNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The reason in one of the parser's messages, without its place (we give our
// own) and without the token it last read (which may be as long as the text):
// "[json.exception.parse_error.101] parse error at line 1, column 4: syntax
// error while parsing value - invalid literal; last read: 'tru'" gives
// "invalid literal".
std::string ReasonOf(const Json::exception& e) {
  std::string_view reason = e.what();
  if (const auto close = reason.find("] "); close != std::string_view::npos) reason.remove_prefix(close + 2);
  if (reason.rfind("parse error", 0) == 0) {
    if (const auto colon = reason.find(": "); colon != std::string_view::npos) reason.remove_prefix(colon + 2);
  }
  if (const auto dash = reason.find(" - "); dash != std::string_view::npos) reason.remove_prefix(dash + 3);
  reason = reason.substr(0, reason.find("; last read:"));
  if (reason.size() <= kMaxReasonLength) return std::string(reason);
  return std::string(reason.substr(0, kMaxReasonLength)) + "...";
}

// The message when the text ends before the document does.
std::string EndOfTextMessage(const std::string& reason) {
  constexpr std::string_view kEndOfInput = "unexpected end of input";
  if (reason.rfind(kEndOfInput, 0) == 0) return "unexpected end of text" + reason.substr(kEndOfInput.size());
  return "unexpected end of text (" + reason + ")";
}

// Builds the tree from the parser's events, one token each, and keeps the
// place and reason of the first error, its own (the depth cap) or the parser's.
class TreeBuilder final : public Json::json_sax_t {
 public:
  explicit TreeBuilder(std::string_view text) : text_(text), positions_(text) {
    if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) end_ = kByteOrderMark.size();
  }

  JsonParse Result(bool parsed) && {
    JsonParse result;
    if (parsed && error_.empty()) {
      result.ok = true;
      result.value = std::move(root_);
      return result;
    }
    result.errorAt = errorAt_;
    result.error = error_.empty() ? "not a JSON document" : error_;
    return result;
  }

  bool null() override { return Scalar(JsonValue::Kind::Null, 4) != nullptr; }

  bool boolean(bool value) override {
    JsonValue* v = Scalar(JsonValue::Kind::Bool, value ? 4 : 5);
    if (v) v->boolean = value;
    return v != nullptr;
  }

  bool number_integer(number_integer_t) override { return Number(); }
  bool number_unsigned(number_unsigned_t) override { return Number(); }
  bool number_float(number_float_t, const string_t&) override { return Number(); }

  bool string(string_t& value) override {
    const std::size_t start = NextTokenStart();
    JsonValue* v = Scalar(JsonValue::Kind::String, StringLength(start));
    if (v) v->text = std::move(value);
    return v != nullptr;
  }

  // JSON text holds no binary values; only the binary formats send this.
  bool binary(binary_t&) override { return false; }

  bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
  bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& name) override {
    const std::size_t start = NextTokenStart();
    JsonValue::Member& member = open_.back()->members.emplace_back();
    member.name = std::move(name);
    member.at = positions_.At(start);
    end_ = start + StringLength(start);
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    // `position` counts the bytes read, the one that stopped the parser
    // included; at the end of the text it counts one beyond.
    const std::size_t stop = position == 0 ? 0 : position - 1;
    const std::string reason = ReasonOf(e);
    if (stop >= text_.size()) return Fail(text_.size(), EndOfTextMessage(reason));
    const bool documentEnded = rootPlaced_ && open_.empty();
    return Fail(FailedTokenStart(stop), documentEnded ? "unexpected text after the end of the document" : reason);
  }

 private:
  // Where the token after the last one reported starts: past white space and
  // the ',' or ':' that may stand between two tokens.
  std::size_t NextTokenStart() const {
    std::size_t at = SkipSpace(end_);
    if (at < text_.size() && IsSeparator(text_[at])) at = SkipSpace(at + 1);
    return at;
  }

  // Where the token the parser stopped in starts, `stop` being the last byte
  // it read. A ',' or ':' after the last reported token was taken when the
  // parser read on past it; otherwise it is itself the token that failed.
  std::size_t FailedTokenStart(std::size_t stop) const {
    std::size_t at = SkipSpace(end_);
    if (at < stop && IsSeparator(text_[at])) at = SkipSpace(at + 1);
    return std::min(at, stop);
  }

  std::size_t SkipSpace(std::size_t at) const {
    while (at < text_.size() && IsSpace(text_[at])) ++at;
    return at;
  }

  // The length of the string token at `start`, quotes included; the parser
  // has checked it, so only escapes need minding.
  std::size_t StringLength(std::size_t start) const {
    std::size_t at = start + 1;
    while (at < text_.size() && text_[at] != '"') at += text_[at] == '\\' ? 2 : 1;
    return std::min(at + 1, text_.size()) - start;
  }

  bool Fail(std::size_t offset, std::string message) {
    errorAt_ = positions_.At(offset);
    error_ = std::move(message);
    return false;
  }

  // Places a new value of `length` bytes at the next token: as the root, the
  // next item of the open array or the value of the member just named.
  JsonValue* Scalar(JsonValue::Kind kind, std::size_t length) {
    const std::size_t start = NextTokenStart();
    if (open_.size() > kMaxDepth) {
      Fail(start, "nesting is deeper than 64 levels");
      return nullptr;
    }
    JsonValue* value = &root_;
    if (!open_.empty()) {
      JsonValue& parent = *open_.back();
      value = parent.kind == JsonValue::Kind::Array ? &parent.items.emplace_back() : &parent.members.back().value;
    }
    rootPlaced_ = true;
    value->kind = kind;
    value->at = positions_.At(start);
    end_ = start + length;
    return value;
  }

  bool Number() {
    const std::size_t start = NextTokenStart();
    std::size_t length = 0;
    while (start + length < text_.size() && IsNumberCharacter(text_[start + length])) ++length;
    JsonValue* v = Scalar(JsonValue::Kind::Number, length);
    if (v) v->text = std::string(text_.substr(start, length));
    return v != nullptr;
  }

  bool Open(JsonValue::Kind kind) {
    JsonValue* v = Scalar(kind, 1);
    if (v) open_.push_back(v);
    return v != nullptr;
  }

  bool Close() {
    const std::size_t start = NextTokenStart();
    open_.back()->end = positions_.At(start);
    open_.pop_back();
    end_ = start + 1;
    return true;
  }

  std::string_view text_;
  TextPositions positions_;
  std::size_t end_ = 0;  // just past the last token reported
  JsonValue root_;
  bool rootPlaced_ = false;
  // The arrays and objects being filled, outermost first. Each lies inside
  // the one before it, which gets no new item or member until it is closed,
  // so the pointers stay valid.
  std::vector<JsonValue*> open_;
  TextPosition errorAt_;
  std::string error_;
};

}  // namespace

JsonParse ParseJson(std::string_view text) {
  TreeBuilder builder(text);
  const bool parsed = Json::sax_parse(text.data(), text.data() + text.size(), &builder);
  return std::move(builder).Result(parsed);
}

}  // namespace tgrv
