#pragma once

#include <cstddef>
#include <cstring>
#include <limits>

#include "model/Extended.h"

namespace orb {

// The bytes of an Extended that carry its value: the x87 80-bit pattern. The
// rest of its storage is padding, whose content is undefined.
inline constexpr std::size_t ExtendedValueBytes = 10;
static_assert(std::numeric_limits<Extended>::digits == 64, "x87 extended precision expected");

// True when a and b hold the same 80-bit pattern: unlike ==, tells -0 from +0
// and compares NaNs by their sign and payload.
inline bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, ExtendedValueBytes) == 0; }

}  // namespace orb
