#include "view/ShortestDecimal.h"

#include <charconv>
#include <cmath>

namespace orb {

std::string ShortestDecimal(Extended value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // The longest shortest form of an 80-bit value: sign, 21 digits, point,
  // "e-4951".
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

}  // namespace orb
