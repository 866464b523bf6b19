/*
 * Checks the exact hex text of 80-bit extended values and the distance between two of them,
 * counted in representable values. Numbers reach the code either from the machine through
 * EncodeExtended or from hex through Bytes, so invalid patterns that arithmetic does not produce
 * can be tried too. WholeNumberText turns the 128-bit distances into digits for the failure
 * messages and is checked at both ends of its range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "session/ExactValue.h"
#include "session/UlpDistance.h"
#include "storage/ExtendedCodec.h"

namespace orb {
namespace {

ExtendedBytes Bytes(const char* hex) { return ParseExactText(hex).value(); }

TEST(ExactText, ReadsTheStoredBytesAsOneNumberMostSignificantFirst) {
  struct Case { orb::Extended value; const char* text; };
  for (const Case& c : {Case{1.0L, "3FFF8000000000000000"}, Case{0.001L, "3FF583126E978D4FDF3B"},
                        Case{120.0L, "4005F000000000000000"}, Case{-0.5L, "BFFE8000000000000000"},
                        Case{-0.0L, "80000000000000000000"}}) {
    EXPECT_EQ(ExactText(EncodeExtended(c.value)), c.text);
    EXPECT_EQ(ParseExactText(c.text), EncodeExtended(c.value)) << c.text;
  }
  // The file order of 0.001 is 3B DF 4F 8D 97 6E 12 83 F5 3F.
  const ExtendedBytes milli = Bytes("3ff583126e978d4fdf3b");
  // The bytes are stored lowest first, so index 0 holds the last two digits of the text and index
  // 9 the sign with the top of the exponent. The lower-case input reads the same as upper case.
  EXPECT_EQ(milli[0], 0x3B);
  EXPECT_EQ(milli[9], 0x3F);
}

TEST(ExactText, RefusesAnythingButTwentyHexDigits) {
  for (const char* text : {"", "3FFF800000000000000", "3FFF80000000000000000", "3FFF800000000000000G",
                           " 3FFF8000000000000000", "0x3FFF80000000000000", "-3FFF800000000000000"}) {
    EXPECT_FALSE(ParseExactText(text)) << "'" << text << "'";
  }
}

TEST(UlpDistance, CountsRepresentableValuesBetweenTwoNumbers) {
  // With the leading bit set, one exponent has 2^63 significands. The subnormals and zero fill
  // another 2^63, so 1, with exponent 0x3FFF = 16383, lies 16383 * 2^63 steps above zero and twice
  // that from -1. This is about 2^78, too much for 64 bits.
  constexpr unsigned __int128 kPerExponent = static_cast<unsigned __int128>(1) << 63;
  struct Case { const char* a; const char* b; unsigned __int128 ulps; const char* what; };
  const Case cases[] = {
      {"3FFF8000000000000000", "3FFF8000000000000001", 1, "1 and the next value up"},
      {"3FFFFFFFFFFFFFFFFFFF", "40008000000000000000", 1, "across an exponent step"},
      {"3FFF8000000000000000", "40008000000000000000", kPerExponent, "1 and 2"},
      {"00000000000000000000", "80000000000000000000", 0, "+0 and -0"},
      {"00000000000000000001", "80000000000000000001", 2, "smallest subnormals of both signs"},
      {"00007FFFFFFFFFFFFFFF", "00018000000000000000", 1, "largest subnormal and smallest normal"},
      {"00008000000000000000", "00018000000000000000", 0, "pseudo-denormal and its normal twin"},
      {"7FFEFFFFFFFFFFFFFFFF", "7FFF8000000000000000", 1, "largest finite and infinity"},
      {"3FFF8000000000000000", "BFFF8000000000000000", 2 * 16383 * kPerExponent, "1 and -1, through zero"},
  };
  for (const Case& c : cases) {
    const auto ab = UlpDistance(Bytes(c.a), Bytes(c.b));
    const auto ba = UlpDistance(Bytes(c.b), Bytes(c.a));
    ASSERT_TRUE(ab && ba) << c.what;
    // gtest has no printer that writes an unsigned __int128 as a number, hence the plain
    // comparison and the text made by hand.
    EXPECT_TRUE(*ab == c.ulps) << c.what << ": " << WholeNumberText(*ab);
    EXPECT_TRUE(*ba == *ab) << c.what;
  }
  // The counting agrees with the machine's own next-value function.
  const orb::Extended x = 0.212L;
  const orb::Extended up = nextafterl(nextafterl(nextafterl(x, 1), 1), 1);
  EXPECT_TRUE(UlpDistance(EncodeExtended(x), EncodeExtended(up)) == 3);
}

TEST(UlpDistance, IsNotDefinedForNaNsAndInvalidPatterns) {
  const char* one = "3FFF8000000000000000";
  // Infinity still has a place next to the largest finite value, but these patterns have none in
  // the order of numbers, so no distance is returned.
  for (const char* other : {"7FFFC000000000000000", "FFFFA000000000000123", "3FFF0000000000000001",
                            "7FFF0000000000000000", "7FFF0000000000000001"}) {
    EXPECT_FALSE(UlpDistance(Bytes(one), Bytes(other))) << other;
  }
  EXPECT_EQ(ClassifyPattern(Bytes("7FFFC000000000000000")), PatternKind::NaN);
  EXPECT_EQ(ClassifyPattern(Bytes("7FFF8000000000000000")), PatternKind::Infinity);
  EXPECT_EQ(ClassifyPattern(Bytes("3FFF0000000000000001")), PatternKind::Invalid) << "unnormal";
  EXPECT_EQ(ClassifyPattern(Bytes("7FFF0000000000000000")), PatternKind::Invalid) << "pseudo-infinity";
  // A clear leading bit is invalid under a nonzero exponent, as in the two patterns above, but
  // with exponent 0 it marks an ordinary subnormal.
  EXPECT_EQ(ClassifyPattern(Bytes("00000000000000000001")), PatternKind::Finite);
}

TEST(WholeNumberText, WritesEvery128BitValue) {
  EXPECT_EQ(WholeNumberText(0), "0");
  EXPECT_EQ(WholeNumberText(~static_cast<unsigned __int128>(0)), "340282366920938463463374607431768211455");
}

}  // namespace
}  // namespace orb
