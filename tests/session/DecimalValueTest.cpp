/*
 * Checks that DecimalText and ParseDecimalText undo each other on 80-bit extended values, bit for
 * bit and not just by value. Expected patterns are given in hex and turned into stored bytes by
 * Bytes, so they do not depend on how the compiler reads decimal literals. Finite values, zeros
 * and infinities go through short texts, NaNs and invalid patterns through 0x and their digits.
 * The reader is also tried alone on other spellings, ties, numerals beyond the range and malformed
 * text.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "session/DecimalValue.h"
#include "session/ExactValue.h"

namespace orb {
namespace {

ExtendedBytes Bytes(const char* hex) { return ParseExactText(hex).value(); }

// The expected texts were worked out apart from the code, in exact rational
// arithmetic: the fewest significant digits of any decimal inside the value's
// rounding interval, and of those the decimal nearest the value.
TEST(DecimalText, IsTheShortestDecimalThatReadsBackToTheSameBits) {
  // The first four hex digits hold the sign and the exponent biased by 16383, the other sixteen
  // the significand with its leading bit written out. For 4005F000000000000000 the exponent is
  // 0x4005 - 16383 = 6 and the significand 1.875, so the value is 1.875 * 2^6 = 120.
  struct Case { const char* hex; const char* text; const char* what; };
  const Case cases[] = {
      {"3FFF8000000000000000", "1", "one"},
      {"3FF583126E978D4FDF3B", "0.001", "the time step of the easy square"},
      {"4005F000000000000000", "120", "a whole number in fixed notation"},
      {"BFFCD916872B020C49BA", "-0.212", "negative"},
      {"3FFBCCCCCCCCCCCCCCCD", "0.1", "0.1, not its 21-digit expansion"},
      {"3FFDAAAAAAAAAAAAAAAB", "0.33333333333333333334", "1/3 needs 20 digits"},
      {"3FFEAAAAAAAAAAAAAAAB", "0.6666666666666666667", "2/3 needs 19"},
      {"4042821AB0D441498000", "150000000000000000000", "fixed notation below 1e21"},
      {"4044D8D726B7177A8000", "1e21", "scientific from 1e21"},
      {"3FEB8637BD05AF6C69B6", "0.000001", "fixed notation down to 1e-6"},
      {"3FE7D6BF94D5E57A42BC", "1e-7", "scientific below"},
      {"3FEB8637B439E2ABD2C1", "9.99999e-7", "scientific just below 1e-6"},
      {"44448000000000000000", "1.0611707258198326948e329",
       "2^1093: the nearest 20-digit decimal lies below, where a power of two has the closer neighbour, "
       "and does not read back; the one above does"},
      {"7FFEFFFFFFFFFFFFFFFF", "1.189731495357231765e4932", "the largest finite value"},
      {"FFFEFFFFFFFFFFFFFFFF", "-1.189731495357231765e4932", "its negative"},
      {"00018000000000000000", "3.3621031431120935063e-4932", "the least normal value"},
      {"00007FFFFFFFFFFFFFFF", "3.362103143112093506e-4932", "the largest subnormal"},
      {"00000000001FEFC5C7EB", "5e-4940", "a subnormal with few significant bits"},
      {"00000000000000000001", "4e-4951", "the least subnormal: one digit, the nearest of 3e-4951 and 4e-4951"},
      {"80000000000000000001", "-4e-4951", "its negative"},
      {"00000000000000000000", "0", "zero"},
      {"80000000000000000000", "-0", "negative zero keeps its sign"},
      {"7FFF8000000000000000", "inf", "infinity"},
      {"FFFF8000000000000000", "-inf", "negative infinity"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecimalText(Bytes(c.hex)), c.text) << c.what;
    // Comparing bytes tells -0 from 0, which are equal as numbers, and shows a text that was cut
    // one digit too short.
    EXPECT_EQ(ParseDecimalText(c.text).bytes, Bytes(c.hex)) << c.what;
  }
}

TEST(DecimalText, PatternsNoDecimalReadsBackToAreWrittenExactly) {
  // A NaN's payload and the clear leading bit of an unnormal have no decimal form, so only the hex
  // digits can bring these patterns back.
  for (const char* hex : {
           "7FFFC000000000000000",  // quiet NaN
           "FFFFC000000000ABCDEF",  // negative quiet NaN with a payload
           "7FFFA000000000000123",  // signalling NaN
           "3FFF4000000000000000",  // unnormal
           "FFFF0000000000000000",  // pseudo-infinity
           "7FFF4000000000000001",  // pseudo-NaN
           "00008000000000000000",  // pseudo-denormal: the value of 00018000000000000000, another pattern
       }) {
    const std::string text = DecimalText(Bytes(hex));
    EXPECT_EQ(text, std::string("0x") + hex);
    EXPECT_EQ(ParseDecimalText(text).bytes, Bytes(hex)) << text;
  }
}

TEST(ParseDecimalText, ReadsNumeralsRoundedToNearestAndRefusesAnythingElse) {
  using Problem = DecimalParse::Problem;
  struct Case { const char* text; const char* hex; Problem problem; };
  // Neighbours just above 1 are 2^-63 apart. The first long numeral is 1 + 2^-64, midway between
  // significands ending in 0 and 1, and goes down to 0; the second is 1 + 3 * 2^-64, midway
  // between 1 and 2, and goes up to 2. Underflow gives a zero with the numeral's sign, but
  // 1.2e4932 is refused and does not become infinity.
  const Case cases[] = {
      {"0.0010", "3FF583126E978D4FDF3B", Problem::None},
      {"1E-3", "3FF583126E978D4FDF3B", Problem::None},
      {"+.5", "3FFE8000000000000000", Problem::None},
      {"5.", "4001A000000000000000", Problem::None},
      {"-0.0", "80000000000000000000", Problem::None},
      // Halfway between 1 and the next value: to the even significand.
      {"1.0000000000000000000542101086242752217003726400434970855712890625", "3FFF8000000000000000", Problem::None},
      {"1.0000000000000000001626303258728256651011179201304912567138671875", "3FFF8000000000000002", Problem::None},
      {"1e-5000", "00000000000000000000", Problem::None},
      {"-1e-5000", "80000000000000000000", Problem::None},
      {"INF", "7FFF8000000000000000", Problem::None},
      {"+inf", "7FFF8000000000000000", Problem::None},
      {"-Inf", "FFFF8000000000000000", Problem::None},
      {"0x7fffa000000000000123", "7FFFA000000000000123", Problem::None},
      {"0X3FFF8000000000000000", "3FFF8000000000000000", Problem::None},
      {"1.2e4932", nullptr, Problem::OutOfRange},
      {"-1e99999", nullptr, Problem::OutOfRange},
  };
  for (const Case& c : cases) {
    const DecimalParse parsed = ParseDecimalText(c.text);
    EXPECT_EQ(parsed.problem, c.problem) << c.text;
    if (c.hex) {
      EXPECT_EQ(parsed.bytes, Bytes(c.hex)) << c.text;
    } else {
      EXPECT_FALSE(parsed.bytes) << c.text;
    }
  }
  // The whole text must be a numeral: a valid start, such as the 1 in "1e+" or "1 ", is not
  // enough.
  for (const char* text : {"", "-", ".", "e5", "1e", "1e+", "--1", "1.2.3", "1,5", " 1", "1 ", "nan", "infinity",
                           "0x1p3", "0x3FFF800000000000000", "0x3FFF80000000000000000", "-0x3FFF8000000000000000",
                           "3FFF8000000000000000"}) {
    const DecimalParse parsed = ParseDecimalText(text);
    EXPECT_FALSE(parsed.bytes) << "'" << text << "'";
    EXPECT_EQ(parsed.problem, Problem::NotANumber) << "'" << text << "'";
  }
}

TEST(DecimalText, KeepsThePointInALocaleThatWritesCommas) {
  // A later setlocale call may overwrite the string this one points to, so the name is copied
  // before the locale changes.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  const std::string written = DecimalText(Bytes("3FF583126E978D4FDF3B"));
  const DecimalParse read = ParseDecimalText("2.5e-3");
  const DecimalParse comma = ParseDecimalText("0,5");
  // The locale belongs to the whole process, so it is put back before the checks and does not
  // reach tests that run later.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(written, "0.001");
  EXPECT_EQ(read.bytes, Bytes("3FF6A3D70A3D70A3D70A"));
  EXPECT_FALSE(comma.bytes);
}

}  // namespace
}  // namespace orb
