// The NaN payload functions (getpayloadl, setpayloadl, setpayloadsigl) and
// issignaling are the IEC 60559 extensions of <math.h>.
#ifndef __STDC_WANT_IEC_60559_BFP_EXT__
#define __STDC_WANT_IEC_60559_BFP_EXT__ 1
#endif

#include "storage/ExtendedCodec.h"

#include <math.h>

#include <limits>

namespace orb {

namespace {

// Decoding is exact whenever long double holds every x87 value; on x86 it is
// the x87 format itself.
static_assert(std::numeric_limits<long double>::digits >= 64 &&
                  std::numeric_limits<long double>::max_exponent >= 16384 &&
                  std::numeric_limits<long double>::min_exponent - std::numeric_limits<long double>::digits <= -16445,
              "long double cannot hold every x87 extended value");

constexpr int ExponentBias = 16383;
constexpr int SignificandBits = 64;
constexpr std::uint16_t MaxExponent = 0x7FFF;
constexpr std::uint64_t IntegerBit = 1ULL << 63;
constexpr std::uint64_t QuietBit = 1ULL << 62;
constexpr std::uint64_t PayloadMask = QuietBit - 1;  // bits 0..61

// value = significand * 2^(exponent - bias - 63) for a biased exponent of at
// least 1; exponent 0 scales like exponent 1 (no implicit bit is involved).
constexpr int ScaleOfExponent(int biasedExponent) {
  return (biasedExponent == 0 ? 1 : biasedExponent) - ExponentBias - (SignificandBits - 1);
}

// A quiet NaN with the given payload and sign; copysignl changes the sign bit
// only (it is no arithmetic, so it is safe on signalling NaNs too).
long double MakeNaN(bool negative, bool quiet, std::uint64_t payload) {
  long double nan = 0;
  const long double payloadValue = static_cast<long double>(payload);  // < 2^62: exact
  if (quiet)
    setpayloadl(&nan, payloadValue);
  else
    setpayloadsigl(&nan, payloadValue);
  return copysignl(nan, negative ? -1.0L : 1.0L);
}

void StoreFields(ExtendedBytes& out, bool negative, std::uint16_t exponent, std::uint64_t significand) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  const std::uint16_t signExponent = static_cast<std::uint16_t>(exponent | (negative ? 0x8000u : 0u));
  out[8] = static_cast<std::uint8_t>(signExponent);
  out[9] = static_cast<std::uint8_t>(signExponent >> 8);
}

}  // namespace

ExtendedBytes EncodeExtended(Extended value) {
  ExtendedBytes out{};
  const bool negative = signbit(value);

  // Signalling NaNs are handled before anything that might compare or compute
  // with the value: only bit-level functions touch them.
  if (issignaling(value)) {
    const auto payload = static_cast<std::uint64_t>(getpayloadl(&value)) & PayloadMask;
    StoreFields(out, negative, MaxExponent, IntegerBit | payload);
    return out;
  }
  if (isnan(value)) {
    const auto payload = static_cast<std::uint64_t>(getpayloadl(&value)) & PayloadMask;
    StoreFields(out, negative, MaxExponent, IntegerBit | QuietBit | payload);
    return out;
  }
  if (isinf(value)) {
    StoreFields(out, negative, MaxExponent, IntegerBit);
    return out;
  }
  if (value == 0) {
    StoreFields(out, negative, 0, 0);
    return out;
  }

  const long double magnitude = fabsl(value);
  int exponent = 0;
  const long double fraction = frexpl(magnitude, &exponent);  // magnitude = fraction * 2^exponent, fraction in [0.5, 1)
  // magnitude = (significand / 2^63) * 2^(exponent - 1), so the biased exponent is exponent - 1 + bias.
  const int biased = exponent - 1 + ExponentBias;
  if (biased >= 1) {
    // fraction * 2^64 is the 64-bit significand, an integer in [2^63, 2^64).
    const auto significand = static_cast<std::uint64_t>(ldexpl(fraction, SignificandBits));
    StoreFields(out, negative, static_cast<std::uint16_t>(biased), significand);
  } else {
    // Subnormal: magnitude = significand * 2^-16445 with significand < 2^63; the scaling is exact.
    const auto significand = static_cast<std::uint64_t>(ldexpl(magnitude, -ScaleOfExponent(0)));
    StoreFields(out, negative, 0, significand);
  }
  return out;
}

// Patterns that are no x87 number decode as follows: an unnormal, a
// pseudo-infinity and a pseudo-NaN (integer bit clear under a non-zero
// exponent) are invalid operands to the hardware and become the quiet NaN of
// their sign with payload 0; a pseudo-denormal (exponent 0, integer bit set)
// has the value it would have with exponent 1 and decodes to that value,
// which encodes back with exponent 1.
Extended DecodeExtended(const std::uint8_t* bytes) {
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
  const auto signExponent = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
  const bool negative = (signExponent & 0x8000u) != 0;
  const int exponent = signExponent & MaxExponent;
  const long double sign = negative ? -1.0L : 1.0L;
  const bool integerBit = (significand & IntegerBit) != 0;

  if (exponent == MaxExponent) {
    if (!integerBit) return MakeNaN(negative, true, 0);  // pseudo-infinity or pseudo-NaN
    const std::uint64_t fraction = significand & ~IntegerBit;
    if (fraction == 0) return copysignl(std::numeric_limits<long double>::infinity(), sign);
    const bool quiet = (significand & QuietBit) != 0;
    return MakeNaN(negative, quiet, significand & PayloadMask);
  }
  if (exponent != 0 && !integerBit) return MakeNaN(negative, true, 0);  // unnormal
  if (significand == 0) return copysignl(0.0L, sign);

  // Exact: the significand fits the 64-bit precision and the result lies in range.
  const long double magnitude = ldexpl(static_cast<long double>(significand), ScaleOfExponent(exponent));
  return copysignl(magnitude, sign);
}

}  // namespace orb
