#include "view/ShortestDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace orb {
namespace {

using Limits = std::numeric_limits<Extended>;

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// Every finite value reads back bit for bit from its text, and no shorter
// text of fewer significant digits would: the texts of a table of values,
// the smallest and largest, and values one step apart.
TEST(ShortestDecimal, ReadsBackExactlyInTheFewestDigits) {
  struct Case { Extended value; const char* text; };
  const Case cases[] = {{0, "0"}, {-0.0L, "-0"}, {1, "1"}, {0.1L, "0.1"}, {-2.5L, "-2.5"},
                        {1.0L / 3, "0.33333333333333333334"}, {1e100L, "1e100"}, {1e-7L, "1e-7"}, {0.000001L, "0.000001"}, {1e21L, "1e21"}, {123456789, "123456789"}};
  for (const Case& c : cases) EXPECT_EQ(ShortestDecimal(c.value), c.text);

  const Extended values[] = {0.1L, 1.0L / 3, 2.0L / 3, Limits::max(), Limits::min(), Limits::denorm_min(),
                             -Limits::max(), 1e-4000L, 6.02214076e23L, std::nextafter(1.0L, 2.0L),
                             std::nextafter(0.1L, 1.0L), 0.001L * 12345};
  for (Extended v : values) {
    const std::string text = ShortestDecimal(v);
    EXPECT_TRUE(SameBits(std::strtold(text.c_str(), nullptr), v)) << text;
  }
}

TEST(ShortestDecimal, NonFiniteValuesAsOtherProgramsReadThem) {
  EXPECT_EQ(ShortestDecimal(Limits::infinity()), "inf");
  EXPECT_EQ(ShortestDecimal(-Limits::infinity()), "-inf");
  EXPECT_EQ(ShortestDecimal(Limits::quiet_NaN()), "nan");
}

}  // namespace
}  // namespace orb
