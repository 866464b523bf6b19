// The CSV form of a scene record:
//
//   tgrv-scene,1
//   Dt,<exact>
//   A1,<exact>            (fifteen lines, A1 .. F3 in record order)
//   taon,present,X,Y,Z,U,V,W
//   1,<byte>,<exact>,<exact>,<exact>,<exact>,<exact>,<exact>
//   ...                   (sixty lines, slots 1 .. 60 in order)
//
// <exact> is the 20-hex-digit text of ExactValue.h; <byte> the presence byte
// in decimal (0 absent, any other value present). Lines end in "\n"; "\r\n"
// a missing final line end and blank lines at the end are accepted on
// reading, nothing else is.
#include <charconv>
#include <vector>

#include "ExactValue.h"
#include "TextPosition.h"
#include "SceneFields.h"
#include "SceneText.h"
#include "model/Global.h"

namespace tgrv {

namespace {

constexpr char kTagLine[] = "tgrv-scene,1";

std::string TaonHeaderLine() {
  std::string line = "taon,present";
  for (const std::string& name : kTaonValueNames) line += "," + name;
  return line;
}

struct Field {
  std::string_view text;
  int column;
};

struct Line {
  std::string_view text;
  int number;
};

std::vector<Field> SplitFields(std::string_view line) {
  std::vector<Field> fields;
  std::size_t start = 0;
  while (true) {
    const auto comma = line.find(',', start);
    const auto end = comma == std::string_view::npos ? line.size() : comma;
    fields.push_back({line.substr(start, end - start), static_cast<int>(start) + 1});
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

std::string Quote(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string quoted(1, '\'');
  quoted.append(text.substr(0, kShown));
  if (text.size() > kShown) quoted.append("...");
  quoted.push_back('\'');
  return quoted;
}

class CsvReader {
 public:
  explicit CsvReader(std::string_view text) {
    std::size_t start = 0;
    int number = 1;
    while (start < text.size()) {
      const auto nl = text.find('\n', start);
      std::string_view line = nl == std::string_view::npos ? text.substr(start) : text.substr(start, nl - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.push_back({line, number++});
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
    endLine_ = number;
  }

  SceneTextParse Read() {
    SceneTextParse result;
    orb::SceneRecord record{};
    if (!ReadTag() || !ReadValueLine("Dt", DtOffset(), record)) return Fail(result);
    for (int i = 0; i < 15; ++i) {
      if (!ReadValueLine(kParameterNames[i], ParameterOffset(i), record)) return Fail(result);
    }
    if (!ReadTaonHeader()) return Fail(result);
    for (int k = 1; k <= orb::MaxTaons; ++k) {
      if (!ReadTaonLine(k, record)) return Fail(result);
    }
    for (; next_ < lines_.size(); ++next_) {
      if (lines_[next_].text.empty()) continue;  // blank lines at the end are harmless
      Error(lines_[next_].number, 0, "unexpected text after the row of taon 60");
      return Fail(result);
    }
    result.record = record;
    return result;
  }

 private:
  SceneTextParse Fail(SceneTextParse& result) {
    result.error = error_;
    return result;
  }

  bool Error(int line, int column, const std::string& message) {
    error_ = column > 0 ? PositionText({line, column}) : "line " + std::to_string(line);
    error_ += ": " + message;
    return false;
  }

  // The next line, or a report that the text ended before `expected`.
  const Line* NextLine(const std::string& expected) {
    if (next_ >= lines_.size()) {
      Error(endLine_, 0, "the text ends here, but " + expected + " must follow");
      return nullptr;
    }
    return &lines_[next_++];
  }

  bool ReadTag() {
    const Line* line = NextLine("the line 'tgrv-scene,1'");
    if (!line) return false;
    if (line->text != kTagLine) {
      if (line->text.rfind("tgrv-scene,", 0) == 0)
        return Error(line->number, 12, "unsupported version " + Quote(line->text.substr(11)) + ", expected 1");
      return Error(line->number, 1, "not a scene text: expected 'tgrv-scene,1' (CSV) or '{' (JSON)");
    }
    return true;
  }

  bool ExpectFieldCount(const Line& line, const std::vector<Field>& fields, std::size_t count,
                        const std::string& what) {
    if (fields.size() == count) return true;
    const int column = fields.size() > count ? fields[count].column - 1 : static_cast<int>(line.text.size()) + 1;
    return Error(line.number, column,
                 what + " needs " + std::to_string(count) + " fields, found " + std::to_string(fields.size()));
  }

  bool ReadExact(const Line& line, const Field& field, const std::string& name, std::size_t offset,
                 orb::SceneRecord& record) {
    const auto bytes = ParseExactText(field.text);
    if (!bytes)
      return Error(line.number, field.column,
                   name + " must be 20 hexadecimal digits, found " + Quote(field.text));
    StoreBytes(record, offset, *bytes);
    return true;
  }

  bool ReadValueLine(const std::string& name, std::size_t offset, orb::SceneRecord& record) {
    const Line* line = NextLine("the line of " + name);
    if (!line) return false;
    const auto fields = SplitFields(line->text);
    if (fields[0].text != name)
      return Error(line->number, 1, "expected the line of " + name + ", found " + Quote(fields[0].text));
    if (!ExpectFieldCount(*line, fields, 2, "the line of " + name)) return false;
    return ReadExact(*line, fields[1], name, offset, record);
  }

  bool ReadTaonHeader() {
    const std::string header = TaonHeaderLine();
    const Line* line = NextLine("the line '" + header + "'");
    if (!line) return false;
    if (line->text != header) return Error(line->number, 1, "expected the line '" + header + "'");
    return true;
  }

  bool ReadTaonLine(int k, orb::SceneRecord& record) {
    const std::string what = "the row of taon " + std::to_string(k);
    const Line* line = NextLine(what);
    if (!line) return false;
    const auto fields = SplitFields(line->text);
    if (fields[0].text != std::to_string(k))
      return Error(line->number, 1, "expected " + what + ", found " + Quote(fields[0].text));
    if (!ExpectFieldCount(*line, fields, 8, what)) return false;

    const Field& presence = fields[1];
    unsigned value = 0;
    const char* first = presence.text.data();
    const char* last = first + presence.text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (presence.text.empty() || ec != std::errc() || ptr != last || value > 255)
      return Error(line->number, presence.column,
                   "the presence of taon " + std::to_string(k) + " must be a whole number 0 to 255, found " +
                       Quote(presence.text));
    record[PresenceOffset(k)] = static_cast<std::uint8_t>(value);

    for (int q = 0; q < 6; ++q) {
      const std::string name = kTaonValueNames[q] + " of taon " + std::to_string(k);
      if (!ReadExact(*line, fields[2 + q], name, TaonValueOffset(k, q), record)) return false;
    }
    return true;
  }

  std::vector<Line> lines_;
  std::size_t next_ = 0;
  int endLine_ = 1;
  std::string error_;
};

}  // namespace

std::string SceneToCsv(const orb::SceneRecord& record) {
  std::string text = std::string(kTagLine) + "\n";
  text += "Dt," + ExactText(BytesAt(record, DtOffset())) + "\n";
  for (int i = 0; i < 15; ++i) text += kParameterNames[i] + "," + ExactText(BytesAt(record, ParameterOffset(i))) + "\n";
  text += TaonHeaderLine() + "\n";
  for (int k = 1; k <= orb::MaxTaons; ++k) {
    text += std::to_string(k) + "," + std::to_string(record[PresenceOffset(k)]);
    for (int q = 0; q < 6; ++q) {
      text.push_back(',');
      text += ExactText(BytesAt(record, TaonValueOffset(k, q)));
    }
    text += "\n";
  }
  return text;
}

SceneTextParse SceneFromCsv(std::string_view text) { return CsvReader(text).Read(); }

}  // namespace tgrv
