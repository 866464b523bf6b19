/*
 * Checks that ParseJson either builds a full tree of one document or refuses it with a message and
 * a place. Accepted trees are walked member by member to see that values keep their positions,
 * number literals stay as written and repeated names survive. Refusals are compared as position
 * text followed by the message. The nesting limit is tested from both sides, with 64 levels
 * accepted and 65 refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "JsonTree.h"

namespace tgrv {
namespace {

std::string Where(const TextPosition& at) { return PositionText(at); }

// Every refusal names the place the text stops being one JSON document: the
// start of the token that cannot be read or cannot stand there, or the end of
// the text; lines and columns are counted over the whole text.
TEST(JsonTree, RefusesWhatIsNotOneWholeDocumentAndSaysWhere) {
  // Each opener is five bytes long, so 65 of them fill columns 1 to 325 and the innermost 0 stands
  // at column 326, the place the refusal must name.
  std::string deepObjects;
  for (int i = 0; i < 65; ++i) deepObjects += "{\"a\":";
  deepObjects += "0" + std::string(65, '}');
  struct Case { std::string text; std::string error; };
  const Case cases[] = {
      {"", "line 1, column 1: unexpected end of text"},
      {" \n  ", "line 2, column 3: unexpected end of text"},
      {"[\n  1,\n", "line 3, column 1: unexpected end of text"},
      {"\"abc", "line 1, column 5: unexpected end of text (invalid string: missing closing quote)"},
      {"[nul", "line 1, column 5: unexpected end of text (invalid literal)"},
      {"{\n  \"a\": [1,\n    2\n    3]\n}", "line 4, column 5: unexpected number literal; expected ']'"},
      {"{\r\n\"a\" 1}", "line 2, column 5: unexpected number literal; expected ':'"},
      // A ',' or ':' is the failing token itself, or taken before it.
      {"[1,,2]", "line 1, column 4: unexpected ','"},
      {"{\"a\"::1}", "line 1, column 6: unexpected ':'"},
      {"{\"a\": 1,}", "line 1, column 9: unexpected '}'; expected string literal"},
      {"[\n  \"ok\",\n  \"bad \\q escape\"\n]",
       "line 3, column 3: invalid string: forbidden character after backslash"},
      {"[\"a\x01\"]", "line 1, column 2: invalid string: control character U+0001"},
      {"[\"\xC3\x28\"]", "line 1, column 2: invalid string: ill-formed UTF-8 byte"},
      {"[\"\\uDC00\"]", "line 1, column 2: invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF"},
      {"[tru]", "line 1, column 2: invalid literal"},
      {"[-]", "line 1, column 2: invalid number; expected digit after '-'"},
      {"[1.]", "line 1, column 2: invalid number; expected digit after '.'"},
      {"[01]", "line 1, column 3: unexpected number literal"},
      {"[+1]", "line 1, column 2: invalid literal"},
      {"[1e99999]", "line 1, column 2: number overflow"},
      {"/* note */ {}", "line 1, column 1: invalid literal"},
      {"{}\n\n  x", "line 3, column 3: unexpected text after the end of the document"},
      {"1 2", "line 1, column 3: unexpected text after the end of the document"},
      {"[] ,", "line 1, column 4: unexpected text after the end of the document"},
      {"{} // note", "line 1, column 4: unexpected text after the end of the document"},
      // Values nested 65 deep; refused where the 65th level starts, however deep the text goes.
      {std::string(65, '[') + "0" + std::string(65, ']'), "line 1, column 66: nesting is deeper than 64 levels"},
      {std::string(100000, '['), "line 1, column 66: nesting is deeper than 64 levels"},
      {deepObjects, "line 1, column 326: nesting is deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    const JsonParse parsed = ParseJson(c.text);
    // Keeps failure messages readable, since one case is 100000 bytes long.
    const std::string shown = c.text.substr(0, 40);
    EXPECT_FALSE(parsed.ok) << shown;
    const std::string error = Where(parsed.errorAt) + ": " + parsed.error;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The expected text may therefore leave out the end of a longer message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << shown << "\ngot:    " << error << "\nwanted: " << c.error;
  }
}

TEST(JsonTree, KeepsPlacesLiteralsAndRepeatedNames) {
  const std::string text =
      "{\n"
      "  \"n\": [-0, 1E+2, 123456789012345678901234567890, 0.1000000000000000000001],\n"
      "  \"s\": \"caf\\u00e9 \\ud83d\\ude00\",\n"
      "  \"a\": true,\n"
      "  \"a\": null\n"
      "}";
  const JsonParse parsed = ParseJson(text);
  ASSERT_TRUE(parsed.ok) << Where(parsed.errorAt) << ": " << parsed.error;
  const JsonValue& root = parsed.value;
  ASSERT_EQ(root.kind, JsonValue::Kind::Object);
  EXPECT_EQ(Where(root.at), "line 1, column 1");
  // The end of an object or array is the place of its closing bracket itself, not the place after
  // it.
  EXPECT_EQ(Where(root.end), "line 6, column 1");
  // Four members, because both entries named "a" count. The check is fatal, as the lines below
  // index the members.
  ASSERT_EQ(root.members.size(), 4u);
  EXPECT_EQ(root.members[0].name, "n");
  EXPECT_EQ(Where(root.members[0].at), "line 2, column 3");

  const JsonValue& numbers = root.members[0].value;
  ASSERT_EQ(numbers.kind, JsonValue::Kind::Array);
  EXPECT_EQ(Where(numbers.at), "line 2, column 8");
  // The last literal starts at column 51 and is 24 bytes long, so the closing bracket follows at
  // column 75.
  EXPECT_EQ(Where(numbers.end), "line 2, column 75");
  struct Literal { const char* text; int column; };
  const Literal literals[] = {{"-0", 9}, {"1E+2", 13}, {"123456789012345678901234567890", 19},
                              {"0.1000000000000000000001", 51}};
  ASSERT_EQ(numbers.items.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(numbers.items[i].kind, JsonValue::Kind::Number);
    EXPECT_EQ(numbers.items[i].text, literals[i].text) << "numbers keep their literal, never a rounded value";
    EXPECT_EQ(numbers.items[i].at.column, literals[i].column) << literals[i].text;
  }

  const JsonValue& word = root.members[1].value;
  EXPECT_EQ(word.kind, JsonValue::Kind::String);
  EXPECT_EQ(word.text, "caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(Where(word.at), "line 3, column 8");

  EXPECT_EQ(root.members[2].name, "a");
  EXPECT_EQ(root.members[2].value.kind, JsonValue::Kind::Bool);
  EXPECT_TRUE(root.members[2].value.boolean);
  EXPECT_EQ(root.members[3].name, "a") << "a repeated name is kept for the reader to refuse";
  EXPECT_EQ(root.members[3].value.kind, JsonValue::Kind::Null);
  EXPECT_EQ(Where(root.members[3].value.at), "line 5, column 8");
}

TEST(JsonTree, AcceptsSixtyFourLevelsAndAByteOrderMark) {
  const JsonParse deep = ParseJson(std::string(64, '[') + "0" + std::string(64, ']'));
  ASSERT_TRUE(deep.ok) << deep.error;
  // Steps down through the arrays to the innermost value. With one byte for each of the 64
  // brackets, that value stands at column 65.
  const JsonValue* value = &deep.value;
  while (value->kind == JsonValue::Kind::Array) value = &value->items.at(0);
  EXPECT_EQ(value->text, "0");
  EXPECT_EQ(value->at.column, 65);

  // Columns count bytes, the mark's three included.
  const JsonParse marked = ParseJson("\xEF\xBB\xBF{\"a\": 1}");
  ASSERT_TRUE(marked.ok) << marked.error;
  EXPECT_EQ(marked.value.at.column, 4);
  ASSERT_EQ(marked.value.members.size(), 1u);
  EXPECT_EQ(marked.value.members[0].at.column, 5);
  // The mark takes columns 1 to 3, the brace 4, the name 5 to 7, the colon 8 and the space 9,
  // which puts the value at column 10.
  EXPECT_EQ(marked.value.members[0].value.at.column, 10);
}

}  // namespace
}  // namespace tgrv
