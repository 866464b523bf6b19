#include "session/UlpDistance.h"

#include <algorithm>
#include <cstdint>

namespace orb {

namespace {

struct Fields {
  bool negative;
  unsigned exponent;     // 15 bits
  std::uint64_t significand;
};

Fields Split(const ExtendedBytes& bytes) {
  Fields f{};
  for (int i = 7; i >= 0; --i) f.significand = (f.significand << 8) | bytes[i];
  const unsigned word = bytes[8] | (static_cast<unsigned>(bytes[9]) << 8);
  f.exponent = word & 0x7FFF;
  f.negative = (word & 0x8000) != 0;
  return f;
}

constexpr std::uint64_t kIntegerBit = 1ULL << 63;

}  // namespace

PatternKind ClassifyPattern(const ExtendedBytes& bytes) {
  const Fields f = Split(bytes);
  const bool integerBit = (f.significand & kIntegerBit) != 0;
  if (f.exponent == 0) return PatternKind::Finite;  // zero, subnormal or pseudo-denormal
  if (!integerBit) return PatternKind::Invalid;     // unnormal, pseudo-infinity, pseudo-NaN
  if (f.exponent == 0x7FFF) return (f.significand & ~kIntegerBit) == 0 ? PatternKind::Infinity : PatternKind::NaN;
  return PatternKind::Finite;
}

namespace {

bool Comparable(const ExtendedBytes& bytes) {
  const PatternKind kind = ClassifyPattern(bytes);
  return kind != PatternKind::NaN && kind != PatternKind::Invalid;
}

// Position on the line of magnitudes: subnormals (exponent 0) are 0 .. 2^63 - 1,
// and each further exponent adds 2^63 values, so that exponent e with
// significand m sits at (e - 1) * 2^63 + m. A pseudo-denormal (exponent 0
// with the integer bit set) lands where the equal normal number is, and the
// infinity one past the largest finite value.
__int128 Magnitude(const Fields& f) {
  return f.exponent == 0 ? static_cast<__int128>(f.significand)
                         : static_cast<__int128>(f.exponent - 1) * static_cast<__int128>(kIntegerBit) + f.significand;
}

__int128 Ordinal(const ExtendedBytes& bytes) {
  const Fields f = Split(bytes);
  return f.negative ? -Magnitude(f) : Magnitude(f);
}

// The infinity's place on the line: one past the largest finite value.
constexpr __int128 kInfinityMagnitude = static_cast<__int128>(0x7FFF - 1) * static_cast<__int128>(kIntegerBit) + kIntegerBit;

ExtendedBytes FromMagnitude(__int128 magnitude, bool negative) {
  Fields f{negative, 0, 0};
  if (magnitude < static_cast<__int128>(kIntegerBit)) {
    f.significand = static_cast<std::uint64_t>(magnitude);
  } else {
    f.exponent = static_cast<unsigned>(magnitude / static_cast<__int128>(kIntegerBit));
    f.significand = static_cast<std::uint64_t>(magnitude - static_cast<__int128>(f.exponent - 1) * kIntegerBit);
  }
  ExtendedBytes bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(f.significand >> (8 * i));
  const unsigned word = f.exponent | (f.negative ? 0x8000U : 0U);
  bytes[8] = static_cast<std::uint8_t>(word & 0xFF);
  bytes[9] = static_cast<std::uint8_t>(word >> 8);
  return bytes;
}

}  // namespace

std::optional<ExtendedBytes> StepByUlps(const ExtendedBytes& bytes, __int128 ulps) {
  if (!Comparable(bytes)) return std::nullopt;
  if (ulps == 0) return bytes;
  const Fields f = Split(bytes);
  const __int128 target = Ordinal(bytes) + ulps;
  const __int128 magnitude = target < 0 ? -target : target;
  if (magnitude >= kInfinityMagnitude) return std::nullopt;
  return FromMagnitude(magnitude, target < 0 || (target == 0 && f.negative));
}

std::optional<unsigned __int128> UlpDistance(const ExtendedBytes& a, const ExtendedBytes& b) {
  if (!Comparable(a) || !Comparable(b)) return std::nullopt;
  const __int128 oa = Ordinal(a), ob = Ordinal(b);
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

}  // namespace orb
