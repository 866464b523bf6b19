// Writes the starting corpus of the fuzz targets from the program's own
// scenes and number texts: MakeCorpus <corpus folder>. Files of the same
// name are replaced; other files in the folders (fixtures of findings) stay.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "session/DecimalValue.h"
#include "SceneText.h"
#include "figures/SampleScenes.h"
#include "storage/ExtendedCodec.h"
#include "storage/SceneRecord.h"
#include "testkit/FuzzProperties.h"
#include "view/NumberText.h"

namespace {

using orb::Extended;
using orb::ExtendedBytes;
using orb::fuzz::Pattern;
using Limits = std::numeric_limits<Extended>;
namespace fs = std::filesystem;

// Set by main before the first Write, which puts every file below it.
fs::path root;

// Binary mode keeps line ends and NUL bytes exactly as given, which the line-end samples depend
// on. A failure seen on the stream throws, and main turns that into exit code 1.
void Write(const char* target, const std::string& name, std::string_view bytes) {
  const fs::path folder = root / target;
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
}

// The result only points into the container, so the container must outlive it. A temporary passed
// straight into a Write call lasts long enough, as it lives until the end of that statement.
// Elements must be single bytes, since size() is taken as the byte count.
template <class Container>
std::string_view View(const Container& c) {
  return {reinterpret_cast<const char*>(c.data()), c.size()};
}

// Overwrites the bytes of one number in place. The offset is not checked, so the caller must keep
// the whole number inside the record.
void Put(orb::SceneRecord& record, std::size_t offset, const ExtendedBytes& b) {
  std::copy(b.begin(), b.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Patterns that are no x87 number, and the pseudo-denormals.
struct NamedPattern {
  const char* name;
  ExtendedBytes bytes;
};
// An x87 number has an explicit top significand bit, which must be set when the exponent is not 0.
// The unnormals, the pseudo-infinity and the pseudo-NaN have it clear: 0x4000000000000000 with
// exponent 0x3FFF, for example. The pseudo-denormals are the reverse, with the bit set under
// exponent 0. The names become file names, so they must differ from each other and from those in
// SpecialValues, which go to the same folders.
const NamedPattern InvalidPatterns[] = {
    {"unnormal", Pattern(false, 0x3FFF, 0x4000000000000000ull)},
    {"unnormal-zero", Pattern(true, 0x0001, 0)},
    {"unnormal-top", Pattern(false, 0x7FFE, 0x7FFFFFFFFFFFFFFFull)},
    {"pseudo-infinity", Pattern(true, 0x7FFF, 0)},
    {"pseudo-nan", Pattern(false, 0x7FFF, 0x4000000000000001ull)},
    {"pseudo-denormal", Pattern(true, 0, 0xC000000000000000ull)},
    {"pseudo-denormal-smallest", Pattern(false, 0, 0x8000000000000000ull)},
};

// Built from its bytes because arithmetic on a signalling NaN would set the quiet bit. The
// non-zero payload is essential: with 0x8000000000000000 alone the pattern would be infinity.
Extended SignallingNaN() {
  // Exponent 7FFF, quiet bit clear, payload 0x1234.
  const ExtendedBytes b = Pattern(false, 0x7FFF, 0x8000000000001234ull);
  return orb::DecodeExtended(b.data());
}

// The name becomes a file name in several target folders. The position in the table also decides
// which fields of the special-values scene take the value, so a new value put at the end leaves
// the earlier ones where they are.
struct NamedValue {
  const char* name;
  Extended value;
};

// Values at the edges of the codec and of the number format.
const NamedValue SpecialValues[] = {
    {"one", 1},
    {"0.001", 0.001L},
    {"120", 120},
    {"half", 0.5L},
    {"minus-0.212", -0.212L},
    {"1.234e-4", 1.234e-4L},
    {"1e15-1", 1e15L - 1},
    {"1e15", 1e15L},
    {"5e-5", 5e-5L},
    {"1.5e20", 1.5e20L},
    {"0.0001", 0.0001L},
    {"below-0.0001-rounding-up", 0.00009999999999999999L},
    {"just-below-1e15", 999999999999999.5L},
    {"exact-tie", 1234567890123455.0L},
    {"third", 1.0L / 3},
    {"two-to-64", 18446744073709551616.0L},
    {"1e-300", 1e-300L},
    {"largest", Limits::max()},
    {"minus-largest", -Limits::max()},
    {"smallest-normal", Limits::min()},
    {"largest-subnormal", Limits::min() - Limits::denorm_min()},
    {"smallest-subnormal", Limits::denorm_min()},
    {"minus-smallest-subnormal", -Limits::denorm_min()},
    {"zero", 0.0L},
    {"minus-zero", -0.0L},
    {"infinity", Limits::infinity()},
    {"minus-infinity", -Limits::infinity()},
    {"quiet-nan", Limits::quiet_NaN()},
    {"minus-quiet-nan", -Limits::quiet_NaN()},
    {"signalling-nan", SignallingNaN()},
};

struct NamedRecord {
  std::string name;
  orb::SceneRecord record;
};

// The whole scenes of the corpus: the sample scenes, every special value in a
// field of its own, and the invalid patterns with odd presence bytes and
// padding.
std::vector<NamedRecord> WholeScenes() {
  const orb::SceneRecord easySquare = orb::PackScene(orb::MakeEasySquareScene());
  const orb::SceneRecord sixty = orb::PackScene(orb::MakeSixtyTaonScene());

  // Every special value in a field of its own, spread over the parameters and the taon arrays.
  orb::SceneRecord special = sixty;
  // Each taon array has 60 numbers of 10 bytes. With a 61st value (i = 60) the offset W + 590 - i
  // * 10 would fall before W.
  static_assert(sizeof SpecialValues / sizeof SpecialValues[0] <= 60);
  for (std::size_t i = 0; i < std::size(SpecialValues); ++i) {
    const ExtendedBytes bytes = orb::EncodeExtended(SpecialValues[i].value);
    if (i < 16) Put(special, i * 10, bytes);  // Dt and the parameters
    Put(special, orb::record::X + i * 10, bytes);
    // W is filled from its end while X is filled from its start. The 30 values take X slots 0 to
    // 29 and W slots 59 down to 30, so each taon slot holds one special value in these two arrays.
    Put(special, orb::record::W + 590 - i * 10, bytes);
  }
  // Index 3 is the fourth slot, whose X has just been given 0.5, so a special value also stands in
  // a slot marked absent.
  special[orb::record::Present + 3] = 0;  // an absent slot among them

  // Invalid patterns in parameters and taon arrays, odd presence bytes, non-zero padding.
  orb::SceneRecord invalid = sixty;
  // The seven patterns go to offsets 0 to 60: the first seven numbers of the record, Y slots 0 to
  // 6 and W slots 59 down to 53.
  std::size_t at = 0;
  for (const NamedPattern& p : InvalidPatterns) {
    Put(invalid, at, p.bytes);
    Put(invalid, orb::record::Y + at, p.bytes);
    Put(invalid, orb::record::W + 590 - at, p.bytes);
    at += 10;
  }
  const std::uint8_t presence[] = {0, 1, 2, 5, 0x80, 0xFF};
  // The six presence bytes repeat ten times over the 60 slots; slot 8, for example, gets
  // presence[2] = 2.
  for (std::size_t k = 0; k < 60; ++k) invalid[orb::record::Present + k] = presence[k % std::size(presence)];
  for (std::size_t i = 0; i < 4; ++i) invalid[orb::record::Padding + i] = static_cast<std::uint8_t>("PADS"[i]);

  // The order matters: WriteSceneRecords takes entry 0 as the easy square and entry 1 as the sixty
  // taons.
  return {{"easy-square", easySquare}, {"sixty-taons", sixty}, {"special-values", special},
          {"invalid-x87-patterns", invalid}};
}

void WriteSceneRecords() {
  // Kept in a local because the views taken below point into these records.
  const std::vector<NamedRecord> scenes = WholeScenes();
  for (const NamedRecord& scene : scenes) Write("scene_record", scene.name + ".tgrv", View(scene.record));
  const std::string_view sixty = View(scenes[1].record);
  // The file names state the sizes around a record of 3824 bytes: one byte less is 3823, and 76
  // bytes appended make 3900. If SceneRecordSize changes, the names must change with it.
  Write("scene_record", "short-3823-bytes.tgrv", sixty.substr(0, orb::SceneRecordSize - 1));
  std::string longer(View(scenes[0].record));
  longer.append(76, '\x7F');
  Write("scene_record", "long-3900-bytes.tgrv", longer);
  Write("scene_record", "empty.tgrv", "");
}

// Replaces every occurrence of `from` in `text`.
std::string ReplacedAll(std::string text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text. With "\n" replaced by "\r\n", "a\nb" matches at 1
  // and continues at 3; continuing at 1 would find the same line end again without end. For the
  // same reason `from` must not be empty.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Expects bare LF line ends; text that already has CRLF would come out with CR CR LF.
std::string WithCrLf(const std::string& text) { return ReplacedAll(text, "\n", "\r\n"); }

// tgrv's scene texts of every whole scene, in both number forms, and a few
// of the other spellings import reads.
void WriteSceneTexts() {
  using tgrv::NumberForm;
  for (const NamedRecord& scene : WholeScenes()) {
    Write("scene_csv", scene.name + ".csv", tgrv::SceneToCsv(scene.record, NumberForm::Exact));
    Write("scene_csv", scene.name + "-decimal.csv", tgrv::SceneToCsv(scene.record, NumberForm::Decimal));
    Write("scene_json", scene.name + ".json", tgrv::SceneToJson(scene.record, NumberForm::Exact));
    Write("scene_json", scene.name + "-decimal.json", tgrv::SceneToJson(scene.record, NumberForm::Decimal));
  }
  const orb::SceneRecord square = orb::PackScene(orb::MakeEasySquareScene());
  const std::string csv = tgrv::SceneToCsv(square, NumberForm::Decimal);
  // The replacement works only while the header matches the text SceneToCsv writes, letter for
  // letter. If it is not found, nothing reports it and the file keeps the ordinary names.
  Write("scene_csv", "earlier-names-crlf.csv",
        WithCrLf(ReplacedAll(tgrv::SceneToCsv(square), "taon,present,x,y,z,u,v,w", "taon,present,X,Y,Z,U,V,W")));
  Write("scene_csv", "window-labels.csv",
        ReplacedAll(csv, "taon,present,x,y,z,u,v,w", "taon,present,x,y,z,u(x),u(y),u(z)"));
  // Cuts before the line end that precedes row 23, so the last row kept has no line end. If no
  // such row were found, substr would keep the whole text.
  Write("scene_csv", "cut-at-taon-23.csv", csv.substr(0, csv.find("\n23,")));
  std::string json = tgrv::SceneToJson(square, NumberForm::Decimal);
  // The quotes and the colon are part of the search, so only keys change: "x": becomes "X": while
  // other letters x in the text stay.
  for (const char* name : {"x", "y", "z", "u", "v", "w"}) {
    const std::string upper(1, static_cast<char>(name[0] - 'a' + 'A'));
    json = ReplacedAll(json, "\"" + std::string(name) + "\": ", "\"" + upper + "\": ");
  }
  Write("scene_json", "earlier-names-crlf.json", WithCrLf(json));
  Write("scene_json", "byte-order-mark.json", "\xEF\xBB\xBF" + tgrv::SceneToJson(square));
}

// Decimal texts of the special values and the invalid patterns, their
// patterns as 10-byte inputs, and texts at the edges of the grammar.
void WriteDecimalTexts() {
  // Each value gives two inputs: its decimal text as .txt and its raw bytes as .x87. The invalid
  // patterns below are written here as text only; their raw bytes go to number_writer.
  for (const NamedValue& v : SpecialValues) {
    const ExtendedBytes bytes = orb::EncodeExtended(v.value);
    Write("decimal_text", std::string(v.name) + ".txt", orb::DecimalText(bytes));
    Write("decimal_text", std::string(v.name) + ".x87", View(bytes));
  }
  for (const NamedPattern& p : InvalidPatterns) Write("decimal_text", std::string(p.name) + ".txt", orb::DecimalText(p.bytes));
  struct NamedText {
    const char* name;
    const char* text;
  };
  // The tie-to-even text is exactly 1 + 2^-64, halfway between 1 and the next extended number 1 +
  // 2^-63, so rounding to even gives 1. The full hex patterns have 20 digits: 4 for sign and
  // exponent, 16 for the significand.
  const NamedText texts[] = {
      {"plus-point-five", "+.5"},     {"trailing-point", "5."},        {"upper-exponent", "1E-3"},
      {"overflow", "1e5000"},         {"beyond-largest", "1.2e4932"},  {"underflow", "-1e-5000"},
      {"tie-to-even", "1.0000000000000000000542101086242752217003726400434970855712890625"},
      {"upper-inf", "INF"},           {"plus-inf", "+inf"},            {"lower-hex", "0x7fffa000000000000123"},
      {"short-hex", "0x3FFF800000000000000"}, {"bare-hex", "3FFF8000000000000000"}, {"nan", "nan"},
      {"infinity", "infinity"},       {"c-hex-float", "0x1p3"},        {"space", " 1"},
      {"comma", "1,5"},               {"empty", ""},
  };
  for (const NamedText& t : texts) Write("decimal_text", std::string(t.name) + ".txt", t.text);
}

void WriteNumberPatterns() {
  for (const NamedValue& v : SpecialValues) Write("number_writer", std::string(v.name) + ".x87", View(orb::EncodeExtended(v.value)));
  for (const NamedPattern& p : InvalidPatterns) Write("number_writer", std::string(p.name) + ".x87", View(p.bytes));
  // Taons count from 1 in these arrays, so X[1] and U[60] belong to the first and the last taon.
  const orb::Global sixty = orb::MakeSixtyTaonScene();
  Write("number_writer", "sixty-taons-x1.x87", View(orb::EncodeExtended(sixty.X[1])));
  Write("number_writer", "sixty-taons-u60.x87", View(orb::EncodeExtended(sixty.U[60])));
}

void WriteNumberTexts() {
  struct NamedText {
    const char* name;
    const char* text;
  };
  // The texts for the limits have 15 digits. "largest" lies just below the true maximum
  // 1.189731495357231765...E4932, so it does not overflow, while 1E4933 does. "subnormal" lies
  // just below the smallest subnormal, 3.645199531882474602...E-4951, and is nearest to it.
  const NamedText texts[] = {
      {"120", "120"},           {"half", "0.5"},          {"half-comma", "0,5"},     {"minus-0.212", "-0.212"},
      {"plus", "+7"},           {"fixed-small", "0.0001234"}, {"fifteen-digits", "999999999999999"},
      {"1E15", "1E15"},         {"5E-5", "5E-5"},         {"1.5E20", "1.5E20"},      {"lower-e", "2.5e-3"},
      {"exponent-plus", "1E+5"}, {"leading-separator", ".5"}, {"trailing-separator", "5."},
      {"many-digits", "3.14159265358979323846264338327950288"},
      {"largest", "1.18973149535723E4932"}, {"overflow", "1E4933"}, {"underflow", "1E-5000"},
      {"subnormal", "3.64519953188247E-4951"}, {"zero", "0"},  {"minus-zero", "-0"},
      {"empty", ""},            {"sign-only", "-"},       {"separator-only", "."},   {"exponent-only", "E5"},
      {"no-exponent-digits", "1E"}, {"two-separators", "1.2.3"}, {"inf", "INF"},       {"nan", "NAN"},
      {"infinity", "infinity"}, {"hex", "0x1p3"},         {"leading-space", " 1"},   {"trailing-space", "1 "},
      {"thousands", "1,234.5"},
  };
  for (const NamedText& t : texts) Write("number_reader", std::string(t.name) + ".txt", t.text);
  const orb::Global sixty = orb::MakeSixtyTaonScene();
  Write("number_reader", "sixty-taons-x1.txt", orb::FormatNumber(sixty.X[1]));
  // The second argument asks for a comma as the decimal separator, so the corpus holds
  // program-made numbers in both spellings.
  Write("number_reader", "sixty-taons-u60-comma.txt", orb::FormatNumber(sixty.U[60], ','));
}

void WriteStartAndCommentTexts() {
  using namespace std::string_literals;
  Write("start_file", "windows-path.txt", "C:\\Scenes\\ring.tgrv");
  Write("start_file", "crlf-and-more-lines.txt", "/home/a/ring.tgrv\r\nsecond line\r\n");
  Write("start_file", "lf.txt", "first\nsecond");
  Write("start_file", "lone-cr.txt", "a\rb\nc");
  Write("start_file", "cr-cr-lf.txt", "a\r\r\nb");
  Write("start_file", "trailing-cr.txt", "path\r");
  Write("start_file", "empty-first-line.txt", "\r\nafter an empty line");
  // The s suffix keeps the whole length of 12 bytes. As a plain literal the text would end at the
  // NUL and only "nul" would be written.
  Write("start_file", "nul-inside.txt", "nul\0inside\r\n"s);
  Write("start_file", "empty.txt", "");

  Write("comment_file", "no-comment.txt", "No Comment");
  Write("comment_file", "every-line-end.txt", "crlf\r\nlf\ncr\rlast\r\n");
  Write("comment_file", "cr-cr-lf.txt", "a\r\r\nb");
  Write("comment_file", "lf-cr.txt", "a\n\rb");
  // Read with CRLF as one line end, this is CRLF, CR, CRLF, LF, LF, CR: six line ends and no other
  // text.
  Write("comment_file", "line-ends-only.txt", "\r\n\r\r\n\n\n\r");
  Write("comment_file", "crlf-written.txt", "first line\r\n\r\nthird line");
  Write("comment_file", "nul-and-high-bytes.txt", "nul\0\xE4\xF6\xFC\r"s);
  Write("comment_file", "empty.txt", "");
}

}  // namespace

// Returns 2 for a wrong argument count, 1 when writing fails and 0 when the whole corpus is
// written. The first failure ends the run, and files written before it stay. File system errors
// are caught too, as they derive from std::exception.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  root = argv[1];
  try {
    WriteSceneRecords();
    WriteSceneTexts();
    WriteDecimalTexts();
    WriteNumberPatterns();
    WriteNumberTexts();
    WriteStartAndCommentTexts();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
