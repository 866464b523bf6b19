// The law's exponential against expl: the same bits and the same fault
// flags over the whole range, the edges of overflow and underflow, and the
// values that are not numbers.

#include "dynamics/LawMath.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

#include "dynamics/FloatFaultGuard.h"
#include "model/ExtendedBits.h"

namespace orb {
namespace {

using Limits = std::numeric_limits<Extended>;

std::vector<Extended> Arguments() {
  std::vector<Extended> xs = {0.0L, -0.0L, 1, -1, 0.5L, -2.5L, 1e-30L, -1e-30L, 1e-4940L, Limits::denorm_min(),
                              Limits::min(), 11356.5L, 11356.523406294143949491931077970764891L, 11357,
                              -11355.1L, -11399.5L, -11432, -11446, -11500, 1e300L, -1e300L, 1e4000L, -1e4000L,
                              Limits::max(), -Limits::max(), Limits::infinity(), -Limits::infinity(),
                              Limits::quiet_NaN(), -Limits::quiet_NaN()};
  // A sweep of magnitudes on both sides, and the neighbours of integers
  // where the exponential's reduction changes its quotient.
  for (Extended x = 1e-20L; x < 20000; x *= 1.37L) {
    xs.push_back(x);
    xs.push_back(-x);
  }
  for (int k = -11460; k <= 11360; k += 97) {
    const Extended x = k * 0.693147180559945309417232121458176568L;
    xs.push_back(x);
    xs.push_back(nextafterl(x, 0));
    xs.push_back(nextafterl(x, 1e5L));
  }
  return xs;
}

TEST(LawMath, ExpIsExplBitForBitWithItsFlags) {
  int finite = 0;
  for (Extended x : Arguments()) {
    Extended mine, theirs;
    int mineFlags, theirFlags;
    {
      const FloatFaultGuard guard;
      mine = detail::Exp(x);
      mineFlags = std::fetestexcept(FE_ALL_EXCEPT);
    }
    {
      const FloatFaultGuard guard;
      theirs = expl(x);
      theirFlags = std::fetestexcept(FE_ALL_EXCEPT);
    }
    ASSERT_TRUE(SameBits(mine, theirs)) << static_cast<double>(x);
    ASSERT_EQ(mineFlags, theirFlags) << static_cast<double>(x);
    finite += std::isfinite(mine) && mine != 0;
  }
  EXPECT_GT(finite, 200);
}

TEST(LawMath, LnIsLogl) {
  for (Extended x : Arguments()) {
    Extended mine, theirs;
    {
      const FloatFaultGuard guard;
      mine = detail::Ln(x);
    }
    {
      const FloatFaultGuard guard;
      theirs = logl(x);
    }
    ASSERT_TRUE(SameBits(mine, theirs)) << static_cast<double>(x);
  }
}

}  // namespace
}  // namespace orb
