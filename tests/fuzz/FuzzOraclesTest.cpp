// The independent oracles of the fuzz properties must tell right from wrong
// themselves, or the fuzzing would prove nothing.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "testkit/FuzzProperties.h"
#include "testkit/SceneTextProperties.h"

namespace orb::fuzz {
namespace {

// An x87 number keeps its leading mantissa bit explicitly in bit 63. With a non-zero exponent that
// bit must be set, otherwise the pattern is invalid and becomes the quiet NaN of the same sign.
// Valid patterns, signalling NaNs included, stay bit for bit. A pseudo-denormal has exponent 0
// with bit 63 set; it has the same value under exponent 1, so only its exponent changes.
TEST(FuzzOracles, CanonicalPatternRewritesOnlyPatternsThatAreNoX87Number) {
  struct Case { const char* name; ExtendedBytes in, out; };
  const ExtendedBytes quietNaN = Pattern(false, 0x7FFF, 0xC000000000000000ull);
  const ExtendedBytes negativeQuietNaN = Pattern(true, 0x7FFF, 0xC000000000000000ull);
  const Case cases[] = {
      {"one", Pattern(false, 0x3FFF, 1ull << 63), Pattern(false, 0x3FFF, 1ull << 63)},
      {"negative zero", Pattern(true, 0, 0), Pattern(true, 0, 0)},
      {"subnormal", Pattern(false, 0, 0x7FFFFFFFFFFFFFFFull), Pattern(false, 0, 0x7FFFFFFFFFFFFFFFull)},
      {"signalling NaN", Pattern(true, 0x7FFF, 0x8000000000000005ull), Pattern(true, 0x7FFF, 0x8000000000000005ull)},
      {"infinity", Pattern(false, 0x7FFF, 1ull << 63), Pattern(false, 0x7FFF, 1ull << 63)},
      {"unnormal", Pattern(false, 0x3FFF, 0x4000000000000000ull), quietNaN},
      {"negative unnormal zero", Pattern(true, 1, 0), negativeQuietNaN},
      {"pseudo-infinity", Pattern(true, 0x7FFF, 0), negativeQuietNaN},
      {"pseudo-NaN", Pattern(false, 0x7FFF, 0x0000000000000123ull), quietNaN},
      {"pseudo-denormal", Pattern(true, 0, 0xC000000000000001ull), Pattern(true, 1, 0xC000000000000001ull)},
  };
  for (const Case& c : cases) EXPECT_EQ(CanonicalPattern(c.in.data()), c.out) << c.name;
}

// A match is an optional sign, digits with at most one separator, and an optional exponent with
// its own sign. At least one digit is needed before the exponent and one in it, so "5." and ".5"
// match but "." and "1E+" do not. Spaces, names and hexadecimal are refused, and the separator is
// the one passed in, so "1.5" fails with a comma.
TEST(FuzzOracles, NumberGrammarIsTheStrictOne) {
  struct Case { const char* text; char separator; bool matches; };
  const Case cases[] = {
      {"1", '.', true},       {"-1.5", '.', true},     {".5", '.', true},       {"5.", '.', true},
      {"+1E-5", '.', true},   {"1e5", '.', true},      {"0,5", ',', true},      {"-.5e+3", '.', true},
      {"", '.', false},       {"-", '.', false},       {".", '.', false},       {"E5", '.', false},
      {"1E", '.', false},     {"1E+", '.', false},     {"1.2.3", '.', false},   {" 1", '.', false},
      {"1 ", '.', false},     {"INF", '.', false},     {"0x1", '.', false},     {"1,5", '.', false},
      {"1.5", ',', false},    {"1e5.0", '.', false},   {"+-1", '.', false},     {"1E5E5", '.', false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesNumberGrammar(c.text, c.separator), c.matches) << c.text << " with " << c.separator;
}

// Stricter than the grammar above: a value has just one accepted spelling. Fixed form reaches up
// to 15 integer digits, so 999999999999999 is fixed while the next value must be written 1E15. On
// the small side 0.0001234 is fixed and 5E-5 scientific. More than 15 significant digits, trailing
// zeros after the separator, leading zeros, a plus sign or a small e are refused, with no notation
// returned.
TEST(FuzzOracles, NumberFormCheckKnowsTheFormatRules) {
  struct Case { const char* text; std::optional<Notation> notation; };
  const Case cases[] = {
      {"0", Notation::Zero},         {"120", Notation::Fixed},        {"-0.212", Notation::Fixed},
      {"0.0001234", Notation::Fixed}, {"999999999999999", Notation::Fixed}, {"100000000000000", Notation::Fixed},
      {"5E-5", Notation::Scientific}, {"1.5E20", Notation::Scientific}, {"1E15", Notation::Scientific},
      {"-1.18973149535723E4932", Notation::Scientific},
      {"-0", std::nullopt},           {"1.50", std::nullopt},          {"01", std::nullopt},
      {"0.00001", std::nullopt},      {"1E05", std::nullopt},          {"1E+5", std::nullopt},
      {"1.0E20", std::nullopt},       {"1E5", std::nullopt},           {"1000000000000000", std::nullopt},
      {"1.234567890123456", std::nullopt}, {"1.2345678901234567E20", std::nullopt},
      {"0,5", std::nullopt},          {"1.", std::nullopt},            {".5", std::nullopt},
      {"1E", std::nullopt},           {"1E-0", std::nullopt},          {"", std::nullopt},
      {"0.", std::nullopt},           {"1e20", std::nullopt},          {"12E20", std::nullopt},
  };
  for (const Case& c : cases) {
    const FormCheck form = CheckNumberForm(c.text, '.');
    EXPECT_EQ(form.notation, c.notation) << c.text << ": " << form.problem;
  }
  // The same text is refused in the table, where the separator is a point.
  EXPECT_EQ(CheckNumberForm("0,5", ',').notation, Notation::Fixed);
}

// CR LF counts as one break, any other CR or LF as a break of its own, and n breaks give n + 1
// lines. So "a\r\r\nb" breaks at CR and then at CR LF, leaving an empty line between, and empty
// content is still one empty line.
TEST(FuzzOracles, CommentLinesSplitAtLfCrAndCrLf) {
  struct Case { const char* content; std::vector<std::string_view> lines; };
  const Case cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a\n", {"a", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n\r", {"", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(CommentLines(c.content), c.lines) << c.content;
}

// The expected answers come from exact rational arithmetic: the fewest
// significant digits of a decimal inside each value's rounding interval.
TEST(FuzzOracles, ShorterDecimalReadsBackKnowsTheFewestDigitsOfAValue) {
  using Limits = std::numeric_limits<Extended>;
  struct Case { const char* name; Extended value; int fewest; };
  // The digit count depends on how wide the rounding interval is relative to the value. The least
  // subnormal has such a wide one that a single digit is enough, while 1/3 needs 20. The last
  // value has 57 significant bits instead of 64 and gets by with 18.
  const Case cases[] = {
      {"0.1", 0.1L, 1},
      {"-0.212", -0.212L, 3},
      {"1/3", 1.0L / 3, 20},
      {"2/3", 2.0L / 3, 19},
      {"the largest value", Limits::max(), 19},
      {"the least normal value", Limits::min(), 20},
      {"the least subnormal", Limits::denorm_min(), 1},
      {"a subnormal", -Limits::denorm_min() * 0x0123456789ABCDEFLL, 18},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ShorterDecimalReadsBack(c.value, c.fewest)) << c.name;
    // Testing one digit fewer pins the exact limit, so an oracle that always says yes would fail.
    // With a limit of 1 there is no smaller count to try.
    if (c.fewest > 1) {
      EXPECT_FALSE(ShorterDecimalReadsBack(c.value, c.fewest - 1)) << c.name;
    }
  }
}

}  // namespace
}  // namespace orb::fuzz
