/*
 * Checks that a scene record survives the trip to text and back without losing a bit, and that
 * damaged text is refused with the place of the damage. The records are seeded with bit patterns
 * that a careless number conversion would change. Some tests call SceneToCsv, SceneToJson and
 * SceneFromText directly, others go through the `export` and `import` commands and compare files.
 * Both number forms are covered: Exact, which writes the stored bits as hexadecimal digits, and
 * Decimal, which falls back to such digits where a decimal would not do.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "session/ExactValue.h"
#include "NumberForm.h"
#include "SceneFields.h"
#include "SceneText.h"
#include "ToolFixture.h"
#include "figures/SampleScenes.h"

namespace tgrv {
namespace {

using testing::ToolResult;
using testing::ToolTest;

// The easy square (slots 5..60 absent) with stored values no arithmetic
// would make: NaNs with payloads of both kinds and signs, signed zeros,
// subnormals, a pseudo-denormal, an unnormal, and a presence byte of 5.
orb::SceneRecord OddRecord() {
  orb::SceneRecord r = orb::PackScene(orb::MakeEasySquareScene());
  // Stores the ten bytes directly in the record, so no floating-point operation can change a
  // pattern on its way in. The digits start with sign and exponent, four of them, followed by
  // sixteen of significand.
  const auto put = [&r](std::size_t offset, const char* hex) { StoreBytes(r, offset, orb::ParseExactText(hex).value()); };
  put(TaonValueOffset(7, 0), "7FFFA000000000000123");  // signalling NaN, payload 0x123, absent slot
  // The second argument of TaonValueOffset counts x, y, z, u, v, w from 0, so this is u of taon 4.
  // The significand starts with C, binary 1100, whose second bit marks a quiet NaN; the A, 1010,
  // in the line above has it clear.
  put(TaonValueOffset(4, 3), "FFFFC000000000ABCDEF");  // negative quiet NaN with a payload
  put(TaonValueOffset(2, 1), "80000000000000000000");  // -0
  put(TaonValueOffset(3, 2), "00000000000000000001");  // smallest subnormal
  put(TaonValueOffset(60, 5), "80000123456789ABCDEF");  // negative subnormal, last value of the record
  // Exponent 0 with the leading significand bit set. The same value also has a normal encoding
  // with exponent 1, so a decimal could not tell which of the two was stored.
  put(ParameterOffset(14), "00008000000000000000");  // pseudo-denormal F3
  // The exponent is not zero but the leading significand bit is clear, a pattern the x87 treats as
  // invalid, so no decimal can stand for it.
  put(TaonValueOffset(8, 4), "3FFF0000000000000001");  // unnormal
  // Not 0 or 1, to show that the byte is carried as a number and not reduced to a yes or no.
  r[PresenceOffset(9)] = 5;
  return r;
}

// Replaces the first occurrence of `from` in `text`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  // A pattern that is not found fails the test, since the caller would otherwise go on with an
  // unchanged text.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The first `lines` lines of a text, line ends included.
std::string FirstLines(const std::string& text, int lines) {
  std::size_t end = 0;
  // Each pass moves `end` just past the next line end, so two lines of "a\nb\nc\n" give "a\nb\n".
  // The text must hold at least that many line ends: npos + 1 is 0, which would start again at the
  // front.
  for (int i = 0; i < lines; ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

// Replaces every occurrence of `from` in `text`.
std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that itself contains `from` is
  // not replaced again. `from` must not be empty.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// OddRecord with padding bytes that are not zero, which the texts keep too.
orb::SceneRecord PaddedOddRecord() {
  orb::SceneRecord r = OddRecord();
  // The padding is four bytes, of which the first and last are set: 'P' is 0x50, so the texts must
  // show 500000FF.
  r[orb::record::Padding] = 'P';
  r[orb::record::Padding + 3] = 0xFF;
  return r;
}

struct TextForm {
  const char* format;
  // Adds --decimal to the export; without it the values are written in the exact form.
  bool decimal;
};

// Takes WithParamInterface rather than TestWithParam, because ToolTest already brings in the Test
// base class and a second one would make the fixture ambiguous.
class SceneTextRoundTrip : public ToolTest, public ::testing::WithParamInterface<TextForm> {};

TEST_P(SceneTextRoundTrip, ExportThenImportGivesBackEveryByte) {
  const orb::SceneRecord original = PaddedOddRecord();
  WriteBytes(PathOf("odd.tgrv"), RecordBytes(original));

  std::vector<std::string> args = {"export", PathOf("odd.tgrv"), "--format", GetParam().format};
  if (GetParam().decimal) args.push_back("--decimal");
  const ToolResult exported = Tgrv(args);
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  // Named .txt for both formats, so that `import`, which is given no format either, has to
  // recognise it from the content.
  WriteBytes(PathOf("odd.txt"), exported.out);

  const ToolResult imported = Tgrv({"import", PathOf("odd.txt"), PathOf("back.tgrv")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(ReadBytes(PathOf("back.tgrv")), RecordBytes(original));
  EXPECT_EQ(DetectTextFormat(exported.out),
            std::string(GetParam().format) == "json" ? TextFormat::Json : TextFormat::Csv);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, SceneTextRoundTrip,
                         ::testing::Values(TextForm{"csv", false}, TextForm{"json", false}, TextForm{"csv", true},
                                           TextForm{"json", true}),
                         [](const ::testing::TestParamInfo<TextForm>& info) {
                           // Test names may hold letters and digits only, so the parts are joined
                           // directly, as in csvExact or jsonDecimal.
                           return std::string(info.param.format) + (info.param.decimal ? "Decimal" : "Exact");
                         });

// Every whole scene of the fuzz corpus, NaN payloads, invalid x87 patterns,
// odd presence bytes and padding included, comes back byte for byte through
// the decimal texts.
TEST_F(ToolTest, DecimalExportOfEveryCorpusSceneImportsToTheSameBytes) {
  std::vector<std::filesystem::path> scenes;
  for (const auto& entry : std::filesystem::directory_iterator(ORB_FUZZ_CORPUS_DIR "/scene_record")) {
    // Keeps the files that have exactly the size of a record; shorter or longer inputs are no
    // whole scenes and could not come back byte for byte.
    if (entry.is_regular_file() && entry.file_size() == orb::SceneRecordSize) scenes.push_back(entry.path());
  }
  // Without a lower bound, a folder with no matching file would let the test pass having compared
  // nothing.
  ASSERT_GE(scenes.size(), 4u);
  for (const auto& scene : scenes) {
    for (const char* format : {"csv", "json"}) {
      const ToolResult exported = Tgrv({"export", scene.string(), "--decimal", "--format", format});
      ASSERT_EQ(exported.status, 0) << exported.err;
      WriteBytes(PathOf("scene.txt"), exported.out);
      const ToolResult imported = Tgrv({"import", PathOf("scene.txt"), PathOf("back.tgrv")});
      ASSERT_EQ(imported.status, 0) << scene.filename() << " " << format << ": " << imported.err;
      EXPECT_EQ(ReadBytes(PathOf("back.tgrv")), ReadBytes(scene.string())) << scene.filename() << " " << format;
    }
  }
}

TEST(SceneText, CsvHoldsTheWholeRecordLineByLine) {
  const std::string csv = SceneToCsv(OddRecord());
  // The first line takes 13 characters with its line end, so a search from 14 finds the end of the
  // second line and the comparison covers both.
  EXPECT_EQ(csv.substr(0, csv.find('\n', 14) + 1), "tgrv-scene,1\nDt,3FF583126E978D4FDF3B\n");
  EXPECT_NE(csv.find("\nF3,00008000000000000000\n"), std::string::npos);
  EXPECT_NE(csv.find("\ntaon,present,x,y,z,u,v,w\n"), std::string::npos);
  EXPECT_NE(csv.find("\n7,0,7FFFA000000000000123,"), std::string::npos) << "absent slots keep their values";
  EXPECT_NE(csv.find("\n9,5,"), std::string::npos) << "the presence byte as stored";
  // One version line, 16 parameters, one column header and 60 taons make 78. The padding of this
  // record is zero and adds no line.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 78);
}

// The plain table: the header and a row per slot, nothing else, each value
// the decimal that reads back to its bits.
TEST_F(ToolTest, ExportAsATableWritesOneRowPerSlotUnderOneHeader) {
  orb::Global square = orb::MakeEasySquareScene();
  // A velocity other than zero, so that the literal row checked below shows u in its own column.
  square.U[2] = 0.125L;
  const orb::SceneRecord record = orb::PackScene(square);
  WriteBytes(PathOf("square.tgrv"), RecordBytes(record));
  const ToolResult table = Tgrv({"export", PathOf("square.tgrv"), "--table"});
  ASSERT_EQ(table.status, 0) << table.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < table.out.size();) {
    const std::size_t end = table.out.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "every line ends";
    lines.push_back(table.out.substr(at, end - at));
    at = end + 1;
  }
  // The header and 60 slots: unlike the CSV scene form, the table has no version line, parameters
  // or padding.
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(lines[0], "taon,present,x,y,z,u,v,w");
  for (int k = 1; k <= orb::MaxTaons; ++k) {
    std::string expected = std::to_string(k) + "," + std::to_string(record[PresenceOffset(k)]);
    // Same order as the header, so value q belongs in column 2 + q.
    for (int q = 0; q < 6; ++q)
      expected += "," + StoredValueText(BytesAt(record, TaonValueOffset(k, q)), NumberForm::Decimal);
    EXPECT_EQ(lines[k], expected);
  }
  // A row written out by hand, since the loop above builds its expectation with StoredValueText
  // and would share a mistake made there.
  EXPECT_EQ(lines[2], "2,1,0.212,0.212,0.212,0.125,0,0");
  // Choosing a format together with --table is a mistake in the options, so the status is 2.
  const ToolResult both = Tgrv({"export", PathOf("square.tgrv"), "--table", "--format", "json"});
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("--table is a form of its own"), std::string::npos) << both.err;
}

TEST(SceneText, DecimalFormsWriteShortestDecimalsAndEveryOtherPatternExactly) {
  const orb::SceneRecord record = PaddedOddRecord();
  const std::string csv = SceneToCsv(record, NumberForm::Decimal);
  // rfind with position 0 can match only at the start, so this tests the beginning of the text
  // without searching the rest.
  EXPECT_EQ(csv.rfind("tgrv-scene,1,decimal\nDt,0.001\nA1,1\nB1,2.718\n", 0), 0u) << csv.substr(0, 80);
  EXPECT_NE(csv.find("\nF3,0x00008000000000000000\n"), std::string::npos) << "pseudo-denormal";
  EXPECT_NE(csv.find("\n2,1,0.212,-0,0.212,0,0,0\n"), std::string::npos);
  // One digit is enough for the smallest subnormal: 4e-4951 lies nearer to it than to any other
  // stored value and reads back to the same bits.
  EXPECT_NE(csv.find("\n3,1,-0.212,0.212,4e-4951,0,0,0\n"), std::string::npos);
  EXPECT_NE(csv.find("\n4,1,-0.212,0.212,-0.212,0xFFFFC000000000ABCDEF,0,0\n"), std::string::npos);
  EXPECT_NE(csv.find("\n7,0,0x7FFFA000000000000123,0,0,0,0,0\n"), std::string::npos);
  EXPECT_NE(csv.find("\n8,0,0,0,0,0,0x3FFF0000000000000001,0\n"), std::string::npos) << "unnormal";
  EXPECT_NE(csv.find("\n60,0,0,0,0,0,0,-2.98853612721074974e-4934\n"), std::string::npos) << "negative subnormal";
  EXPECT_TRUE(csv.ends_with("\npadding,500000FF\n")) << csv.substr(csv.size() - 40);

  const std::string json = SceneToJson(record, NumberForm::Decimal);
  EXPECT_NE(json.find("\n  \"version\": 1,\n  \"numbers\": \"decimal\",\n  \"Dt\": 0.001,\n"), std::string::npos);
  EXPECT_NE(json.find("{\"k\": 2, \"present\": 1, \"x\": 0.212, \"y\": -0, \"z\": 0.212,"), std::string::npos);
  // JSON has no hexadecimal numbers, so a pattern without a decimal is written as a string, while
  // -0 above can stay a plain number.
  EXPECT_NE(json.find("{\"k\": 7, \"present\": 0, \"x\": \"0x7FFFA000000000000123\", \"y\": 0,"),
            std::string::npos);
  EXPECT_TRUE(json.ends_with("}\n  ],\n  \"padding\": \"500000FF\"\n}\n")) << json.substr(json.size() - 40);
}

TEST(SceneText, ReadsTheTaonValueNamesOfEarlierExportsAndOfTheWindow) {
  const orb::SceneRecord record = OddRecord();
  for (NumberForm form : {NumberForm::Exact, NumberForm::Decimal}) {
    const std::string csv = SceneToCsv(record, form);
    const std::string json = SceneToJson(record, form);
    std::string jsonOld = json, jsonLabels = json;
    for (const char* q : {"x", "y", "z", "u", "v", "w"}) {
      const std::string upper(1, static_cast<char>(std::toupper(q[0])));
      // The quotes and the colon belong to the pattern, so only member names change and no letter
      // elsewhere in the text.
      jsonOld = ReplacedAll(jsonOld, std::string("\"") + q + "\": ", "\"" + upper + "\": ");
    }
    for (const char* q : {"u", "v", "w"}) {
      // The letter's distance from 'u' picks the axis: u, v and w become u(x), u(y) and u(z).
      const std::string label = std::string("u(") + "xyz"[q[0] - 'u'] + ")";
      jsonLabels = ReplacedAll(jsonLabels, std::string("\"") + q + "\": ", "\"" + label + "\": ");
    }
    for (const std::string& text : {
             Replaced(csv, "taon,present,x,y,z,u,v,w", "taon,present,X,Y,Z,U,V,W"),
             Replaced(csv, "taon,present,x,y,z,u,v,w", "taon,present,X,y,Z,u(x),u(y),W"),
             jsonOld,
             jsonLabels,
         }) {
      // ReplacedAll does not report a pattern it never found, so this makes sure that an old name
      // really got into the text.
      ASSERT_NE(text, csv);
      ASSERT_NE(text, json);
      const SceneTextParse parsed = SceneFromText(text);
      ASSERT_TRUE(parsed.record) << parsed.error;
      EXPECT_EQ(*parsed.record, record);
    }
  }
}

TEST(SceneText, ReadsCarriageReturnsAndAMissingFinalLineEnd) {
  const orb::SceneRecord original = OddRecord();
  std::string csv = SceneToCsv(original);
  // Removes the last line end, so the row of taon 60 ends with the text itself.
  csv.pop_back();
  std::string crlf;
  for (char c : csv) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const SceneTextParse parsed = SceneFromText(crlf);
  ASSERT_TRUE(parsed.record) << parsed.error;
  EXPECT_EQ(*parsed.record, original);
}

TEST(SceneText, RefusesTextThatIsNotAWholeValidSceneAndSaysWhere) {
  const orb::SceneRecord record = OddRecord();
  const std::string csv = SceneToCsv(record);
  const std::string json = SceneToJson(record);
  const std::string decimalCsv = SceneToCsv(record, NumberForm::Decimal);
  const std::string decimalJson = SceneToJson(record, NumberForm::Decimal);
  const std::string taon1 = "\"k\": 1, \"present\": 1, ";
  struct Case { std::string text; std::string error; };
  const Case cases[] = {
      {"", "line 1: the text ends here, but the line 'tgrv-scene,1' must follow"},
      {"hello\n", "line 1, column 1: not a scene text"},
      {Replaced(csv, "tgrv-scene,1", "tgrv-scene,2"), "line 1, column 12: unsupported version '2'"},
      // Cut at a line end: taon 22 is on line 40, so taon 23 is missing from line 41.
      {FirstLines(csv, 40), "line 41: the text ends here, but the row of taon 23 must follow"},
      // Cut inside the row of taon 12 (line 30).
      {FirstLines(csv, 29) + "12,0,3FFF80000000", "line 30, column 18: the row of taon 12 needs 8 fields, found 3"},
      {Replaced(csv, ",80000000000000000000,", ",8000000000000000000Z,"),
       "line 20, column 26: y of taon 2 must be 20 hexadecimal digits, found '8000000000000000000Z'"},
      {Replaced(csv, "\nB1,", "\nB2,"), "line 4, column 1: expected the line of B1, found 'B2'"},
      {Replaced(csv, "\n9,5,", "\n9,256,"), "line 27, column 3: the presence of taon 9 must be a whole number 0 to 255"},
      {Replaced(csv, "\n9,5,", "\n10,5,"), "line 27, column 1: expected the row of taon 9, found '10'"},
      {csv + "61,0\n", "line 79: unexpected text after the row of taon 60"},
      {json.substr(0, json.size() / 2), ": unexpected end of text"},
      {Replaced(json, "\"version\": 1", "\"version\": 2"), "line 3, column 14: unsupported \"version\""},
      {Replaced(json, "\"A1\"", "\"A0\""), "line 6, column 5: unknown member \"A0\" in \"parameters\""},
      {Replaced(json, "\"A1\"", "\"B1\""), "line 7, column 5: member \"B1\" appears twice in \"parameters\""},
      {Replaced(json, "\"Dt\": \"3FF5", "\"Dt\": \"3FF"), "line 4, column 9: Dt must be a string of 20 hexadecimal digits"},
      {Replaced(json, taon1, "\"k\": 1, "), "line 23, column 186: taon 1 lacks the member \"present\""},
      {Replaced(json, taon1, "\"k\": 2, \"present\": 1, "), "line 23, column 11: entry 1 of \"taons\" has \"k\": 2"},
      {Replaced(json, taon1, "\"k\": 1, \"present\": true, "), "line 23, column 25: \"present\" of taon 1 must be a whole number"},
      {"{\"format\": " + std::string(100, '['), "line 1, column 76: nesting is deeper than 64 levels"},
      {json + "x", "unexpected text after the end of the document"},
      {Replaced(json, "\"x\": \"3FFC", "\"x\": \"3FFC\", \"X\": \"3FFC"),
       "line 23, column 41: member \"X\" repeats \"x\" in taon 1"},
      {Replaced(csv, "taon,present,x,y,z,u,v,w", "taon,present,x,y,z,u,v,u(z)X"),
       "line 18, column 1: expected the line 'taon,present,x,y,z,u,v,w'"},
      {Replaced(csv, "tgrv-scene,1", "tgrv-scene,1,hex"), "line 1, column 14: unknown number form 'hex'"},
      {Replaced(csv, "tgrv-scene,1", "tgrv-scene,1,decimal,x"), "line 1, column 21: the first line needs 3 fields"},
      {Replaced(decimalCsv, "\nDt,0.001\n", "\nDt,0.001.5\n"),
       "line 2, column 4: Dt must be a decimal number, inf, -inf, or 0x and 20 hexadecimal digits, found '0.001.5'"},
      {Replaced(decimalCsv, "\nDt,0.001\n", "\nDt,3FF583126E978D4FDF3B\n"), "line 2, column 4: Dt must be a decimal"},
      {Replaced(decimalCsv, "\nDt,0.001\n", "\nDt,-2e4932\n"),
       "line 2, column 4: Dt lies beyond the largest finite value (an infinity is written inf or -inf)"},
      {decimalCsv + "padding,00\n", "line 79, column 9: the padding must be 8 hexadecimal digits, found '00'"},
      {decimalCsv + "padding,00000000\npadding,00000000\n", "line 80: unexpected text after the row of taon 60"},
      {Replaced(decimalJson, "\"numbers\": \"decimal\"", "\"numbers\": \"hex\""),
       "line 4, column 14: \"numbers\" must be \"exact\" or \"decimal\""},
      {Replaced(decimalJson, "\"Dt\": 0.001", "\"Dt\": true"),
       "line 5, column 9: Dt must be a number, or a string holding inf, -inf, or 0x and 20 hexadecimal digits"},
      {Replaced(decimalJson, "\"Dt\": 0.001", "\"Dt\": \"1.2e4932\""), "line 5, column 9: Dt lies beyond the largest"},
      {Replaced(decimalJson, "\"Dt\": 0.001", "\"Dt\": 1e99999"), "line 5, column 9: number overflow"},
      {Replaced(decimalJson, "\"Dt\": 0.001", "\"Dt\": \"nan\""), "line 5, column 9: Dt must be a decimal number"},
      {Replaced(json, "\n}", ",\n  \"padding\": 0\n}"), "\"padding\" must be a string of 8 hexadecimal digits"},
  };
  for (const Case& c : cases) {
    const SceneTextParse parsed = SceneFromText(c.text);
    EXPECT_FALSE(parsed.record) << c.error;
    // An entry may hold just part of the message, as where the position depends on the length of
    // the text.
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << "got: " << parsed.error << "\nwanted: " << c.error;
  }
}

TEST_F(ToolTest, ImportOfATruncatedTextNamesTheLineAndLeavesTheOutputAlone) {
  const std::string csv = SceneToCsv(OddRecord());
  WriteBytes(PathOf("cut.csv"), FirstLines(csv, 40));
  // An older output file, which a failed import must neither empty nor replace.
  WriteBytes(PathOf("out.tgrv"), "old contents");

  const ToolResult result = Tgrv({"import", PathOf("cut.csv"), PathOf("out.tgrv")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "tgrv import: " + PathOf("cut.csv") +
                            ": line 41: the text ends here, but the row of taon 23 must follow\n");
  EXPECT_EQ(ReadBytes(PathOf("out.tgrv")), "old contents");
  // The folder must hold just the input and the old output after the failure.
  EXPECT_EQ(Entries(), (std::set<std::string>{"cut.csv", "out.tgrv"})) << "no temporary left behind";
}

TEST_F(ToolTest, ImportReadsTextsOfUpToSixteenMebibytes) {
  // 16 * 1024 * 1024 = 16777216 bytes.
  constexpr std::size_t kLimit = std::size_t{16} << 20;
  const orb::SceneRecord record = OddRecord();
  const std::string json = SceneToJson(record);
  // Padded after the document with white space in lines of 80 bytes.
  const auto padded = [&json](std::size_t size) {
    // The size asked for must be at least that of the document, as the subtraction is unsigned.
    // White space after the document is allowed, so the padded text still holds the same scene.
    std::string padding(size - json.size(), ' ');
    for (std::size_t i = 0; i < padding.size(); i += 80) padding[i] = '\n';
    return json + padding;
  };
  struct Case { std::size_t size; bool read; };
  // A text of exactly the limit is still read, and one byte more is refused.
  for (const Case& c : {Case{kLimit, true}, Case{kLimit + 1, false}}) {
    WriteBytes(PathOf("big.txt"), padded(c.size));
    const ToolResult result = Tgrv({"import", PathOf("big.txt"), PathOf("out.tgrv")});
    if (c.read) {
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(ReadBytes(PathOf("out.tgrv")), RecordBytes(record));
    } else {
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, "tgrv import: " + PathOf("big.txt") + ": too large to be a scene text\n");
      EXPECT_FALSE(Exists("out.tgrv"));
    }
    // The first case leaves an output file, which would make the Exists check of the second one
    // fail.
    std::remove(PathOf("out.tgrv").c_str());
  }
}

}  // namespace
}  // namespace tgrv
