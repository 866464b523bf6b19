#include "UlpDistance.h"

#include <algorithm>
#include <cstdint>

namespace tgrv {

namespace {

struct Fields {
  bool negative;
  unsigned exponent;     // 15 bits
  std::uint64_t significand;
};

Fields Split(const orb::ExtendedBytes& bytes) {
  Fields f{};
  for (int i = 7; i >= 0; --i) f.significand = (f.significand << 8) | bytes[i];
  const unsigned word = bytes[8] | (static_cast<unsigned>(bytes[9]) << 8);
  f.exponent = word & 0x7FFF;
  f.negative = (word & 0x8000) != 0;
  return f;
}

constexpr std::uint64_t kIntegerBit = 1ULL << 63;

}  // namespace

PatternKind ClassifyPattern(const orb::ExtendedBytes& bytes) {
  const Fields f = Split(bytes);
  const bool integerBit = (f.significand & kIntegerBit) != 0;
  if (f.exponent == 0) return PatternKind::Finite;  // zero, subnormal or pseudo-denormal
  if (!integerBit) return PatternKind::Invalid;     // unnormal, pseudo-infinity, pseudo-NaN
  if (f.exponent == 0x7FFF) return (f.significand & ~kIntegerBit) == 0 ? PatternKind::Infinity : PatternKind::NaN;
  return PatternKind::Finite;
}

std::optional<unsigned __int128> UlpDistance(const orb::ExtendedBytes& a, const orb::ExtendedBytes& b) {
  for (const auto* bytes : {&a, &b}) {
    const PatternKind kind = ClassifyPattern(*bytes);
    if (kind == PatternKind::NaN || kind == PatternKind::Invalid) return std::nullopt;
  }
  // Position on the line of magnitudes: subnormals (exponent 0) are 0 .. 2^63 - 1,
  // and each further exponent adds 2^63 values, so that exponent e with
  // significand m sits at (e - 1) * 2^63 + m. A pseudo-denormal (exponent 0
  // with the integer bit set) lands where the equal normal number is, and the
  // infinity one past the largest finite value.
  const auto ordinal = [](const orb::ExtendedBytes& bytes) {
    const Fields f = Split(bytes);
    const __int128 magnitude =
        f.exponent == 0 ? static_cast<__int128>(f.significand)
                        : static_cast<__int128>(f.exponent - 1) * static_cast<__int128>(kIntegerBit) + f.significand;
    return f.negative ? -magnitude : magnitude;
  };
  const __int128 oa = ordinal(a), ob = ordinal(b);
  return static_cast<unsigned __int128>(oa > ob ? oa - ob : ob - oa);
}

std::string WholeNumberText(unsigned __int128 value) {
  std::string digits;
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace tgrv
