// The CSV form of a scene record:
//
//   tgrv-scene,1          ("tgrv-scene,1,decimal" for decimal numbers)
//   Dt,<number>
//   A1,<number>           (fifteen lines, A1 .. F3 in record order)
//   taon,present,x,y,z,u,v,w
//   1,<byte>,<number>,<number>,<number>,<number>,<number>,<number>
//   ...                   (sixty lines, slots 1 .. 60 in order)
//   padding,<8 hex digits> (only when a padding byte is not zero)
//
// <number> is the exact 20-hex-digit text of ExactValue.h, or with
// "decimal" the text of DecimalValue.h; <byte> the presence byte in decimal
// (0 absent, any other value present). On reading, "tgrv-scene,1,exact" is
// the plain first line, the columns of the taon header may also carry the
// names of earlier exports (X, Y, Z, U, V, W) or the window's labels (u(x),
// u(y), u(z)); "\r\n", a missing final line end and blank lines at the end
// are accepted, nothing else is.
#include <charconv>
#include <vector>

#include "NumberForm.h"
#include "TextPosition.h"
#include "SceneFields.h"
#include "SceneText.h"
#include "model/Global.h"

namespace tgrv {

namespace {

// The tag and the version are compared as whole fields, so a blank before or after them makes the
// text unreadable.
constexpr char kTag[] = "tgrv-scene";
constexpr char kVersion[] = "1";

// Gives "tgrv-scene,1" for exact numbers and "tgrv-scene,1,decimal" for decimal ones. The exact
// form is left unnamed because ReadTag takes a missing third field as exact.
std::string TagLine(NumberForm form) {
  std::string line = std::string(kTag) + "," + kVersion;
  if (form == NumberForm::Decimal) line += "," + std::string(FormName(form));
  return line;
}

// Built from the same names for writing, for reading and for the messages, and gives
// "taon,present,x,y,z,u,v,w".
std::string TaonHeaderLine() {
  std::string line = "taon,present";
  for (const std::string& name : kTaonValueNames) line += "," + name;
  return line;
}

// One field as a view into the text being read, with its column counted in bytes from 1 for error
// messages.
struct Field {
  std::string_view text;
  int column;
};

// One line without its line end; number counts from 1.
struct Line {
  std::string_view text;
  int number;
};

// Every comma separates; there is no quoting. "a,,b" gives "a" at column 1, an empty field at
// column 3 and "b" at column 4. An empty line gives one empty field, so callers may use fields[0]
// without a test.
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

// Keeps messages short when a field is huge: 40 bytes are shown as they are, and of 41 or more the
// first 40 followed by dots.
std::string Quote(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string quoted(1, '\'');
  quoted.append(text.substr(0, kShown));
  if (text.size() > kShown) quoted.append("...");
  quoted.push_back('\'');
  return quoted;
}

// Reads one text once: the constructor cuts it into lines, and Read walks through them with next_,
// which is never set back. Each reading method returns false after putting its message into
// error_, and Read stops at the first one. The lines are views, so the text must outlive the
// reader.
class CsvReader {
 public:
  // "a\r\n\nb" gives the lines "a", "" and "b" with the numbers 1 to 3. A final line end adds no
  // empty line. endLine_ becomes one more than the number of the last line, or 1 for an empty
  // text.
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

  // The record is filled in a local and handed to the result only after every line was accepted,
  // so a failed read never gives a half-filled record.
  SceneTextParse Read() {
    SceneTextParse result;
    // Starts as all zero bytes, which is what the padding stays when the text has no padding line.
    orb::SceneRecord record{};
    // ReadTag has to run first because it sets form_, which decides how every later number is
    // read.
    if (!ReadTag() || !ReadValueLine("Dt", DtOffset(), record)) return Fail(result);
    for (int i = 0; i < 15; ++i) {
      if (!ReadValueLine(ParameterName(i), ParameterOffset(i), record)) return Fail(result);
    }
    if (!ReadTaonHeader()) return Fail(result);
    for (int k = 1; k <= orb::MaxTaons; ++k) {
      if (!ReadTaonLine(k, record)) return Fail(result);
    }
    if (!ReadPadding(record)) return Fail(result);
    // Blank lines are skipped only here. One between the rows would reach a method that expects a
    // certain first field and be refused, and a padding line after a blank one counts as
    // unexpected text.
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

  // Always returns false, so that a caller can report and give up in one return statement. A
  // column of 0 means the whole line and leaves the column out of the message.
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
    // The pointer stays valid because lines_ does not change after the constructor.
    return &lines_[next_++];
  }

  bool ReadTag() {
    const Line* line = NextLine("the line '" + TagLine(NumberForm::Exact) + "'");
    if (!line) return false;
    const auto fields = SplitFields(line->text);
    // Rejecting a line with fewer than two fields here is what allows the use of fields[1] below.
    if (fields[0].text != kTag || fields.size() < 2)
      return Error(line->number, 1, "not a scene text: expected 'tgrv-scene,1' (CSV) or '{' (JSON)");
    if (fields[1].text != kVersion)
      return Error(line->number, fields[1].column,
                   "unsupported version " + Quote(fields[1].text) + ", expected " + kVersion);
    if (fields.size() > 2) {
      const auto form = FormNamed(fields[2].text);
      if (!form)
        return Error(line->number, fields[2].column,
                     "unknown number form " + Quote(fields[2].text) + ", expected exact or decimal");
      form_ = *form;
    }
    // Two or more fields are certain by now, so this can only fail for a line with more than
    // three.
    return ExpectFieldCount(*line, fields, fields.size() > 2 ? 3 : 2, "the first line");
  }

  bool ExpectFieldCount(const Line& line, const std::vector<Field>& fields, std::size_t count,
                        const std::string& what) {
    if (fields.size() == count) return true;
    // With too many fields the column is that of the comma before the first extra one: "Dt,1,2"
    // with two expected gives column 5. With too few it is the place just after the line: "Dt"
    // gives column 3.
    const int column = fields.size() > count ? fields[count].column - 1 : static_cast<int>(line.text.size()) + 1;
    return Error(line.number, column,
                 what + " needs " + std::to_string(count) + " fields, found " + std::to_string(fields.size()));
  }

  bool ReadValue(const Line& line, const Field& field, const std::string& name, std::size_t offset,
                 orb::SceneRecord& record) {
    const StoredValueRead read = ReadStoredValue(field.text, form_);
    // The record is left alone when the number cannot be read. The problem text continues a
    // sentence that starts with the name of the value.
    if (!read.bytes) return Error(line.number, field.column, name + " " + read.problem + ", found " + Quote(field.text));
    StoreBytes(record, offset, *read.bytes);
    return true;
  }

  bool ReadValueLine(const std::string& name, std::size_t offset, orb::SceneRecord& record) {
    const Line* line = NextLine("the line of " + name);
    if (!line) return false;
    const auto fields = SplitFields(line->text);
    // The name is compared before the fields are counted, so a missing or misplaced line is
    // reported as that and not as a wrong number of fields.
    if (fields[0].text != name)
      return Error(line->number, 1, "expected the line of " + name + ", found " + Quote(fields[0].text));
    if (!ExpectFieldCount(*line, fields, 2, "the line of " + name)) return false;
    return ReadValue(*line, fields[1], name, offset, record);
  }

  bool ReadTaonHeader() {
    const std::string header = TaonHeaderLine();
    const Line* line = NextLine("the line '" + header + "'");
    if (!line) return false;
    const auto fields = SplitFields(line->text);
    // The count is tested first, which keeps the indexes here and in the loop below within the
    // line.
    bool known = fields.size() == 8 && fields[0].text == "taon" && fields[1].text == "present";
    // Each column is judged by itself, so one header may mix plain names and aliases, such as X
    // beside y.
    for (int q = 0; known && q < 6; ++q) known = NamesTaonValue(fields[2 + static_cast<std::size_t>(q)].text, q);
    if (!known) return Error(line->number, 1, "expected the line '" + header + "'");
    return true;
  }

  // The slot number is compared as text, so "01" is refused for slot 1. Every slot needs its row,
  // in order, even when it holds no taon.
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
    // from_chars takes no sign or blank for an unsigned number and stops at the first character it
    // cannot use. Comparing ptr with last therefore catches "1x", and the last test catches 256.
    if (presence.text.empty() || ec != std::errc() || ptr != last || value > 255)
      return Error(line->number, presence.column,
                   "the presence of taon " + std::to_string(k) + " must be a whole number 0 to 255, found " +
                       Quote(presence.text));
    // The byte is kept as given and not reduced to 0 or 1, so a presence of 7 is written out as 7
    // again.
    record[PresenceOffset(k)] = static_cast<std::uint8_t>(value);

    // The values are read and stored whatever the presence byte is, so the numbers in an absent
    // slot survive as well.
    for (int q = 0; q < 6; ++q) {
      const std::string name = kTaonValueNames[q] + " of taon " + std::to_string(k);
      if (!ReadValue(*line, fields[2 + q], name, TaonValueOffset(k, q), record)) return false;
    }
    return true;
  }

  // The line of non-zero padding bytes that may follow the row of taon 60.
  bool ReadPadding(orb::SceneRecord& record) {
    // A missing padding line is no error. The prefix includes the comma, so a line with just
    // "padding" is left for Read to refuse.
    if (next_ >= lines_.size() || lines_[next_].text.rfind("padding,", 0) != 0) return true;
    const Line& line = lines_[next_++];
    const auto fields = SplitFields(line.text);
    if (!ExpectFieldCount(line, fields, 2, "the line of the padding")) return false;
    if (!StorePaddingText(record, fields[1].text))
      return Error(line.number, fields[1].column,
                   "the padding must be 8 hexadecimal digits, found " + Quote(fields[1].text));
    return true;
  }

  std::vector<Line> lines_;
  // Index of the first line not yet read.
  std::size_t next_ = 0;
  NumberForm form_ = NumberForm::Exact;
  // The line number reported when the text ends too early.
  int endLine_ = 1;
  std::string error_;
};

}  // namespace

namespace {

// The taon header and the sixty rows under it.
std::string TaonTable(const orb::SceneRecord& record, NumberForm form) {
  std::string text = TaonHeaderLine() + "\n";
  for (int k = 1; k <= orb::MaxTaons; ++k) {
    // The presence byte is promoted to int by to_string and so appears as a decimal number, not as
    // a character.
    text += std::to_string(k) + "," + std::to_string(record[PresenceOffset(k)]);
    for (int q = 0; q < 6; ++q) text += "," + StoredValueText(BytesAt(record, TaonValueOffset(k, q)), form);
    text += "\n";
  }
  return text;
}

}  // namespace

// Writes the lines in the order in which CsvReader::Read expects them; a change to one needs the
// same change in the other.
std::string SceneToCsv(const orb::SceneRecord& record, NumberForm form) {
  const auto value = [&](std::size_t offset) { return StoredValueText(BytesAt(record, offset), form); };
  std::string text = TagLine(form) + "\n";
  text += "Dt," + value(DtOffset()) + "\n";
  for (int i = 0; i < 15; ++i) text += ParameterName(i) + "," + value(ParameterOffset(i)) + "\n";
  text += TaonTable(record, form);
  if (HasPadding(record)) text += "padding," + PaddingText(record) + "\n";
  return text;
}

// The table has no tag, time step or parameters, so SceneFromCsv does not accept it.
std::string SceneToTable(const orb::SceneRecord& record) { return TaonTable(record, NumberForm::Decimal); }

SceneTextParse SceneFromCsv(std::string_view text) { return CsvReader(text).Read(); }

}  // namespace tgrv
