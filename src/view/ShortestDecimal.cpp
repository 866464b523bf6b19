#include "view/ShortestDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orb {

namespace {

// Fixed notation for decimal exponents n (value = 0.DIGITS × 10^n) in this range.
constexpr int LowestFixed = -5;  // 0.000001
constexpr int HighestFixed = 21;

// The digits and exponent laid out as JavaScript lays out the shortest
// digits of a double.
std::string Layout(bool negative, const std::string& digits, int n) {
  const int k = static_cast<int>(digits.size());
  std::string text = negative ? "-" : "";
  if (k <= n && n <= HighestFixed) {
    text += digits + std::string(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= HighestFixed) {
    text += digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
  } else if (LowestFixed <= n && n <= 0) {
    text += "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  } else {
    text += digits.substr(0, 1);
    if (k > 1) text += "." + digits.substr(1);
    text += "e" + std::to_string(n - 1);
  }
  return text;
}

}  // namespace

std::string ShortestDecimal(Extended value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const bool negative = std::signbit(value);
  if (value == 0) return negative ? "-0" : "0";
  // The standard library's shortest round-trip digits ("d.ddde±XX"): the
  // fewest that read back to the same value, the nearest of those. The
  // longest is 21 digits with a point and "e-4951".
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
  std::string digits;
  const char* p = text;
  for (; p != r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  const std::string exponentText(p + 1, static_cast<const char*>(r.ptr));  // "+XX" or "-XX"
  return Layout(negative, digits, std::atoi(exponentText.c_str()) + 1);
}

}  // namespace orb
