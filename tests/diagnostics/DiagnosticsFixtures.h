#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "model/Extended.h"
#include "model/LawSettings.h"

namespace orb::testing {

// A value with all the digits of an Extended.
inline std::string Text(Extended value) {
  std::ostringstream text;
  text << std::setprecision(20) << value;
  return text.str();
}

// |a − b| <= tolerance in Extended, for EXPECT_PRED_FORMAT3: a double would
// round away the last digits and flush the smallest forces to 0.
inline ::testing::AssertionResult NearInExtended(const char* aText, const char* bText, const char*, Extended a,
                                                 Extended b, Extended tolerance) {
  if (fabsl(a - b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << aText << " = " << Text(a) << " and " << bText << " = " << Text(b)
                                       << " differ by " << Text(fabsl(a - b)) << ", more than " << Text(tolerance);
}

// A formula with its "PES" switches, named for test output.
struct LawVariant {
  std::string name;
  LawSettings settings;
};

// "E", "PE" and "PES" with each of its eight switch combinations.
inline std::vector<LawVariant> AllLawVariants() {
  std::vector<LawVariant> variants;
  LawSettings s;
  s.formula = Formula::E;
  variants.push_back({"E", s});
  s.formula = Formula::PE;
  variants.push_back({"PE", s});
  s.formula = Formula::PES;
  for (int off = 0; off < 8; ++off) {
    s.LeaveOutT1 = (off & 1) != 0;
    s.LeaveOutT2 = (off & 2) != 0;
    s.LeaveOutT3 = (off & 4) != 0;
    std::string name = "PES";
    name += s.LeaveOutT1 ? "_noT1" : "";
    name += s.LeaveOutT2 ? "_noT2" : "";
    name += s.LeaveOutT3 ? "_noT3" : "";
    variants.push_back({name, s});
  }
  return variants;
}

}  // namespace orb::testing
