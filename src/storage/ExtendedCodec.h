#pragma once

#include <array>
#include <cstdint>

#include "model/Extended.h"

namespace orb {

// The 10-byte little-endian x87 extended encoding of a scene file:
// bytes 0-7 the significand with its explicit leading bit, bytes 8-9 the
// 15-bit biased exponent and the sign. Built by arithmetic, not by copying
// the in-memory layout of long double.
using ExtendedBytes = std::array<std::uint8_t, 10>;

ExtendedBytes EncodeExtended(Extended value);
Extended DecodeExtended(const std::uint8_t* bytes);

}  // namespace orb
