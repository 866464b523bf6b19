/*
 * Checks the conversion of Extended values to text and back, with a point or a comma as the
 * decimal separator. Tables of cases fix the written format and the accepted grammar, and long
 * digit strings then test the reader beyond the exponent range. A seeded stream of bit patterns
 * feeds a round trip, whose result must equal the value the C library rounds to 15 digits. The
 * locale test changes the whole process, so it puts the "C" locale back before it checks what it
 * gathered.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "view/NumberText.h"

namespace orb {
namespace {

using Limits = std::numeric_limits<Extended>;

// The text with every '.' replaced by the given separator.
std::string WithSeparator(std::string text, char separator) {
  for (char& c : text) {
    // Texts without a point, such as "INF" or "1E15", pass through unchanged, so one expected text
    // serves both separators.
    if (c == '.') c = separator;
  }
  return text;
}

// The value rounded to 15 significant digits, as the C library reads it back.
Extended RoundedTo15Digits(Extended v) {
  char text[64];
  // One digit before the point and 14 after it make 15 significant digits: 1/3 becomes
  // 3.33333333333333e-01. Both calls follow the same process locale, so the separator written here
  // is the one read back.
  std::snprintf(text, sizeof text, "%.14Le", v);
  return std::strtold(text, nullptr);
}

// Plain notation covers rounded magnitudes from 0.0001 up to, but not including, 1E15; outside
// that range the text has an exponent without a plus sign or leading zeros. Trailing zeros are
// dropped, so 0.5 is not padded to 15 digits.
TEST(FormatNumber, WritesTheGeneralNumberFormat) {
  struct Case { Extended value; const char* text; };
  const Case cases[] = {
      {120, "120"},
      {0.5L, "0.5"},
      {-0.212L, "-0.212"},
      {1.234e-4L, "0.0001234"},
      {1e15L - 1, "999999999999999"},
      {5e-5L, "5E-5"},
      {1.5e20L, "1.5E20"},
      {1e15L, "1E15"},
      {1, "1"},
      {-7, "-7"},
      {0.1L, "0.1"},
      {12345.678L, "12345.678"},
      {1e14L, "100000000000000"},
      {1.0L / 3, "0.333333333333333"},
      {-2.0L / 3, "-0.666666666666667"},
      {123456789012345678.0L, "1.23456789012346E17"},
      {18446744073709551616.0L, "1.84467440737096E19"},
      {1e-300L, "1E-300"},
      {-6.02214076e23L, "-6.02214076E23"},
      // The notation follows the rounded value at both ends of the fixed range.
      {0.0001L, "0.0001"},
      {0.00009999999999999999L, "0.0001"},
      {0.0000999999999999990L, "9.9999999999999E-5"},
      {999999999999999.4L, "999999999999999"},
      {999999999999999.7L, "1E15"},
      {-999999999999999.7L, "-1E15"},
      {9.999999999999996L, "10"},
      // Exact ties of the sixteenth digit round to even.
      {100000000000000.5L, "100000000000000"},
      {100000000000001.5L, "100000000000002"},
      {10000000000000.25L, "10000000000000.2"},
      {10000000000000.75L, "10000000000000.8"},
      {1000000000000005.0L, "1E15"},
      {1000000000000015.0L, "1.00000000000002E15"},
      // Extremes of the Extended range.
      {Limits::max(), "1.18973149535723E4932"},
      {-Limits::max(), "-1.18973149535723E4932"},
      {Limits::min(), "3.36210314311209E-4932"},
      {Limits::denorm_min(), "3.64519953188247E-4951"},
      {-Limits::denorm_min(), "-3.64519953188247E-4951"},
      // Zero, infinities and NaN do not depend on the separator.
      {0.0L, "0"},
      {-0.0L, "0"},
      {Limits::infinity(), "INF"},
      {-Limits::infinity(), "-INF"},
      {Limits::quiet_NaN(), "NAN"},
      {-Limits::quiet_NaN(), "NAN"},
  };
  for (const char separator : {'.', ','}) {
    for (const Case& c : cases) {
      // The table is written with points; for the comma pass "-0.212" is expected as "-0,212".
      EXPECT_EQ(FormatNumber(c.value, separator), WithSeparator(c.text, separator))
          << "separator '" << separator << "', expected " << c.text;
    }
  }
}

// The whole text must be a number: a sign, digits with at most one separator and at least one
// digit, then an optional exponent. Blanks, hexadecimal, suffixes and the words INF and NAN are
// refused, although strtold would take several of them. Overflow is refused too, while underflow
// gives a zero that keeps its sign.
TEST(ParseNumber, ReadsStrictNumberText) {
  struct Case { const char* text; char separator; std::optional<Extended> value; };
  const std::optional<Extended> refused;
  const Case cases[] = {
      {"1.5", '.', 1.5L},
      {"1,5", ',', 1.5L},
      {"1,5", '.', refused},
      {"1.5", ',', refused},
      {"-2.25E3", '.', -2250.0L},
      {"-2,25e+3", ',', -2250.0L},
      {"+7", '.', 7.0L},
      {"1.", '.', 1.0L},
      {",5", ',', 0.5L},
      {"-.5e-1", '.', -0.05L},
      {"0.1", '.', 0.1L},
      {"1E+05", '.', 1e5L},
      {"0012", '.', 12.0L},
      {"1.18973149535723176502E4932", '.', Limits::max()},
      {"3.6451995318824746025E-4951", '.', Limits::denorm_min()},
      {"1E-5000", '.', 0.0L},
      {"-1E-5000", '.', -0.0L},
      {"", '.', refused},
      {"-", '.', refused},
      {"+", ',', refused},
      {".", '.', refused},
      {",", ',', refused},
      {"-.", '.', refused},
      {"1.2.3", '.', refused},
      {"1,2,3", ',', refused},
      {"1.2,3", ',', refused},
      {" 1", '.', refused},
      {"1 ", '.', refused},
      {"1 000", '.', refused},
      {"\t1", '.', refused},
      {"--1", '.', refused},
      {"+-1", '.', refused},
      {"1E", '.', refused},
      {"1E+", '.', refused},
      {"1e--1", '.', refused},
      {"E5", '.', refused},
      {".E5", '.', refused},
      {"1E5.0", '.', refused},
      {"1E5000", '.', refused},
      {"-1E5000", '.', refused},
      {"1.2E4933", '.', refused},
      {"INF", '.', refused},
      {"-INF", '.', refused},
      {"inf", '.', refused},
      {"NAN", '.', refused},
      {"nan", '.', refused},
      {"0x10", '.', refused},
      {"0x1p3", '.', refused},
      {"1d", '.', refused},
      {"1L", '.', refused},
  };
  for (const Case& c : cases) {
    const std::optional<Extended> got = ParseNumber(c.text, c.separator);
    // Stops the test on a mismatch, so that below a value that was read always has an expected one
    // to compare with.
    ASSERT_EQ(got.has_value(), c.value.has_value())
        << "'" << c.text << "' with separator '" << c.separator << "'";
    if (got) {
      EXPECT_EQ(*got, *c.value) << "'" << c.text << "'";
      // -0.0 equals 0.0 in the comparison above, so only the sign bit shows that "-1E-5000" kept
      // its minus.
      EXPECT_EQ(std::signbit(*got), std::signbit(*c.value)) << "'" << c.text << "'";
    }
  }
}

TEST(ParseNumber, UnderflowIsAValueAndHugeTextsStayBounded) {
  // 1E-4940 lies between the smallest subnormal, about 3.6E-4951, and the smallest normal value,
  // about 3.4E-4932.
  const std::optional<Extended> subnormal = ParseNumber("1E-4940");
  ASSERT_TRUE(subnormal.has_value());
  EXPECT_GT(*subnormal, 0);
  EXPECT_LT(*subnormal, Limits::min());

  const std::string zeros(6000, '0');
  // The 1 stands in decimal place 6001, so the value is 10^-6001 * 10^6000 = 0.1. The exponent
  // 6000 alone is out of range, so the reader may judge the range only after combining it with the
  // position of the digits.
  EXPECT_EQ(ParseNumber("0." + zeros + "1E6000"), 0.1L);
  EXPECT_EQ(ParseNumber("0," + zeros + "1E6001", ','), 1.0L);
  EXPECT_EQ(ParseNumber("1" + zeros + "E-6000"), 1.0L);
  EXPECT_EQ(ParseNumber("1" + zeros), std::nullopt) << "10^6000 overflows";

  const std::string nines(40, '9');
  // An exponent of forty nines fits no 64-bit integer. Upwards it is refused, downwards it gives
  // zero, and with a zero mantissa the result is zero whatever the exponent.
  EXPECT_EQ(ParseNumber("1E" + nines), std::nullopt);
  EXPECT_EQ(ParseNumber("1E-" + nines), 0.0L);
  EXPECT_EQ(ParseNumber("0E" + nines), 0.0L);

  // A long mantissa is rounded once, from all of its digits.
  const std::string third = "0." + std::string(20000, '3');
  EXPECT_EQ(ParseNumber(third), std::strtold(third.c_str(), nullptr));
  // 1 + 2^-64 is the midpoint between 1 and the next Extended: it rounds to
  // even, and one more digit far behind it tips the result upwards.
  const std::string midpoint = "1.0000000000000000000542101086242752217003726400434970855712890625";
  EXPECT_EQ(ParseNumber(midpoint), 1.0L);
  EXPECT_EQ(ParseNumber(midpoint + "000000000001"), std::nextafter(1.0L, 2.0L));
}

TEST(InvalidNumberMessage, QuotesTheText) {
  EXPECT_EQ(InvalidNumberMessage("1,5"), "'1,5' is not a valid floating point value");
  EXPECT_EQ(InvalidNumberMessage(""), "'' is not a valid floating point value");
}

// splitmix64: a fixed, reproducible stream of bit patterns.
struct BitStream {
  // The only thing carried from one call to the next: the same seed gives the same samples on each
  // run.
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
};

// Lays out the ten bytes of an x87 value in little-endian order: the significand with its explicit
// leading bit, then exponent and sign. A mantissa of 1 << 63 with biased exponent 16383 gives 1.0.
// Bytes beyond the tenth are padding and stay zero.
Extended FromBits(std::uint64_t mantissa, unsigned biasedExponent, bool negative) {
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &mantissa, sizeof mantissa);
  const unsigned signAndExponent = (negative ? 0x8000u : 0u) | (biasedExponent & 0x7FFFu);
  bytes[8] = static_cast<unsigned char>(signAndExponent & 0xFF);
  bytes[9] = static_cast<unsigned char>(signAndExponent >> 8);
  Extended v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

// Finite values from every part of the range: whole-range exponents,
// subnormals, the magnitudes a scene shows, neighbours of powers of ten and
// sixteen-digit ties.
Extended SampleValue(BitStream& bits, int i) {
  const std::uint64_t r = bits.Next();
  const bool negative = (r & 1) != 0;
  // A normal x87 value needs its leading significand bit set; without it the pattern would be no
  // valid number.
  const std::uint64_t mantissa = bits.Next() | (1ULL << 63);
  switch (i % 5) {
    case 0:
      // Biased exponents 1 to 32766: 0 is kept for subnormals and 32767 for infinities and NaNs.
      return FromBits(mantissa, 1 + static_cast<unsigned>((r >> 1) % 32766), negative);
    case 1:
      // A shift of 1 to 63 clears the leading bit, as exponent 0 requires, yet leaves at least one
      // bit set, so the result is subnormal and never zero.
      return FromBits(mantissa >> (1 + (r >> 1) % 63), 0, negative);
    case 2:
      return FromBits(mantissa, 16383 - 80 + static_cast<unsigned>((r >> 1) % 220), negative);
    case 3: {
      char text[16];
      // Exponents run from -4940 to 4919, far enough from both ends that three steps to a
      // neighbour reach neither zero nor infinity.
      std::snprintf(text, sizeof text, "1E%d", static_cast<int>((r >> 1) % 9860) - 4940);
      Extended v = std::strtold(text, nullptr);
      for (int steps = static_cast<int>((r >> 20) % 7) - 3; steps != 0; steps += steps < 0 ? 1 : -1)
        v = std::nextafter(v, steps < 0 ? 0.0L : Limits::infinity());
      return negative ? -v : v;
    }
    default: {
      // n + 1/2 for 15-digit n, scaled by a power of two: exact halves at many places.
      const Extended n = static_cast<Extended>(100000000000000ULL + (r >> 1) % 900000000000000ULL);
      // n + 0.5 needs at most 51 bits and is exact. Unscaled, it is a tie in the sixteenth digit,
      // such as 100000000000000.5.
      return std::ldexp(n + 0.5L, static_cast<int>((r >> 52) % 120) - 60);
    }
  }
}

TEST(NumberText, ReadingTheTextBackGivesTheValueRoundedTo15Digits) {
  BitStream bits{20240611};
  for (int i = 0; i < 10000; ++i) {
    const Extended v = SampleValue(bits, i);
    ASSERT_TRUE(std::isfinite(v));
    // Both sides read the same 15 digits with a single rounding, so the comparison below can be
    // exact instead of using a tolerance.
    const Extended expected = RoundedTo15Digits(v);
    for (const char separator : {'.', ','}) {
      const std::string text = FormatNumber(v, separator);
      const std::optional<Extended> back = ParseNumber(text, separator);
      ASSERT_TRUE(back.has_value()) << "'" << text << "' is refused";
      ASSERT_EQ(*back, expected) << "'" << text << "' for the value " << static_cast<double>(v);
      ASSERT_EQ(text.find(separator == '.' ? ',' : '.'), std::string::npos) << text;
    }
  }
}

TEST(NumberText, IgnoresTheProcessLocale) {
  const char* commaLocale = nullptr;
  for (const char* name :
       {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "pl_PL.UTF-8"}) {
    // A successful call already switches the process; a failed one returns null and leaves the
    // locale as it was, so the skip below has nothing to undo.
    if (std::setlocale(LC_ALL, name) != nullptr) {
      commaLocale = name;
      break;
    }
  }
  if (commaLocale == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
  const bool comma = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
  // Values inside and outside the range of the exact digit path.
  const std::string small = FormatNumber(1.5e-20L, '.');
  const std::string big = FormatNumber(-2.5e100L, '.');
  const std::string typical = FormatNumber(0.5L, '.');
  const std::optional<Extended> point = ParseNumber("1.5", '.');
  const std::optional<Extended> pointHuge = ParseNumber("2.5E100", '.');
  const std::optional<Extended> wrong = ParseNumber("1,5", '.');
  // Restored before the first assertion, because ASSERT_TRUE returns at once on failure and would
  // otherwise leave the comma locale to later tests.
  std::setlocale(LC_ALL, "C");
  ASSERT_TRUE(comma) << commaLocale;
  EXPECT_EQ(small, "1.5E-20");
  EXPECT_EQ(big, "-2.5E100");
  EXPECT_EQ(typical, "0.5");
  EXPECT_EQ(point, 1.5L);
  EXPECT_EQ(pointHuge, 2.5e100L);
  EXPECT_EQ(wrong, std::nullopt);
}

}  // namespace
}  // namespace orb
