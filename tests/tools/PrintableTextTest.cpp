/*
 * Checks that PrintableText leaves readable UTF-8 as it is and writes control characters and
 * malformed bytes as \x with two lower case hex digits, byte by byte. Each case pairs an input
 * with the exact text expected.
 */
#include <gtest/gtest.h>

#include <string>

#include "PrintableText.h"

namespace tgrv {
namespace {

TEST(PrintableText, EscapesControlCharactersAndEveryByteOutsideValidUtf8) {
  using namespace std::string_literals;
  struct Case { std::string text; std::string shown; const char* what; };
  // The s suffix keeps the NUL, at which a plain literal would end. Literals such as "\xC2\x9B"
  // "31m" are split because a hex escape would otherwise swallow the digits after it. C0 AF would
  // decode to 2F, a slash, in more bytes than needed, so both bytes are escaped.
  const Case cases[] = {
      {"plain/path name.csv", "plain/path name.csv", "printable ASCII"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "two, three and four bytes"},
      {"a\0b"s, "a\\x00b", "NUL"},
      {"\x1B[2J\x1B]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07", "escape sequences"},
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a", "white space controls"},
      {"\x7F", "\\x7f", "DEL"},
      {"\xC2\x9B" "31m", "\\xc2\\x9b31m", "C1 control CSI"},
      {"\xC2\xA0", "\xC2\xA0", "no-break space, the first character after C1"},
      {"\xFF\xFE", "\\xff\\xfe", "bytes no UTF-8 holds"},
      {"\x80x", "\\x80x", "a continuation byte without a lead"},
      {"\xC0\xAF", "\\xc0\\xaf", "overlong '/'"},
      {"\xE0\x80\xAF", "\\xe0\\x80\\xaf", "overlong in three bytes"},
      {"\xED\xA0\x80", "\\xed\\xa0\\x80", "a surrogate"},
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "beyond U+10FFFF"},
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", "U+10FFFF itself"},
      {"\xE2\x82", "\\xe2\\x82", "a sequence cut at the end"},
      {"\xE2\x82" "A", "\\xe2\\x82A", "a sequence cut by an ASCII byte"},
      {"", "", "empty"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableText(c.text), c.shown) << c.what;
}

}  // namespace
}  // namespace tgrv
