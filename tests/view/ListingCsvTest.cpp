#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/Global.h"
#include "view/ListingCsv.h"

namespace orb {
namespace {

TEST(ListingCsv, WritesEverySlotWithEmptyValuesForAbsentOnes) {
  Global g{};
  g.TaonCount = 60;
  // Slot 1: fixed and scientific forms, a negative, zero, a NaN.
  g.TaonPresent[1] = 1;
  g.X[1] = 0.5L;
  g.Y[1] = -0.212L;
  g.Z[1] = 0;
  g.U[1] = 0.00005L;
  g.V[1] = std::numeric_limits<Extended>::quiet_NaN();
  g.W[1] = -1.5e20L;
  // Slot 2: absent, its stored values are not written.
  g.X[2] = 7;
  g.U[2] = -3;
  // Slot 3: any non-zero presence byte counts, written as 1.
  g.TaonPresent[3] = 2;
  g.X[3] = 120;
  g.Y[3] = 1e15L;
  g.Z[3] = -std::numeric_limits<Extended>::infinity();
  g.U[3] = 0.0001234L;
  // Slot 60: present in the state, but beyond TaonCount below.
  g.TaonPresent[60] = 1;
  g.X[60] = 1;

  std::string expected =
      "taon,present,x,y,z,u,v,w\n"
      "1,1,0.5,-0.212,0,5E-5,NAN,-1.5E20\n"
      "2,0,,,,,,\n"
      "3,1,120,1E15,-INF,0.0001234,0,0\n";
  for (int k = 4; k <= 59; ++k) expected += std::to_string(k) + ",0,,,,,,\n";
  expected += "60,1,1,0,0,0,0,0\n";
  EXPECT_EQ(ListingCsv(g), expected);

  // Slots beyond the taon count are absent, as in the listing.
  g.TaonCount = 59;
  const std::string text = ListingCsv(g);
  EXPECT_EQ(text.substr(text.size() - 12), "\n60,0,,,,,,\n");
}

}  // namespace
}  // namespace orb
