#pragma once

#include <optional>
#include <string>

#include "storage/ExtendedCodec.h"

namespace orb {

// What an 80-bit pattern is to the x87: a number (zeros, subnormals,
// pseudo-denormals and normals), an infinity, a NaN, or one of the patterns
// the x87 refuses as an operand (unnormals, pseudo-infinities, pseudo-NaNs).
enum class PatternKind { Finite, Infinity, NaN, Invalid };

PatternKind ClassifyPattern(const ExtendedBytes& bytes);

// How many units in the last place (of the 64-bit significand) lie between
// two values: the number of representable values one passes from a to b.
// Values of unlike sign are counted through zero, where +0 and -0 meet (they
// are 0 ULPs apart); an infinity lies one ULP beyond the largest finite
// value. Nothing when either is a NaN or an invalid pattern.
std::optional<unsigned __int128> UlpDistance(const ExtendedBytes& a, const ExtendedBytes& b);

// The value `ulps` representable values away from `bytes` on the same line
// of magnitudes (negative: towards -inf), so that UlpDistance between the
// two is |ulps|. A result of zero keeps the sign of the value it started
// from, and 0 ULPs give the bytes back as they are. Nothing when the value is
// a NaN or an invalid pattern, or when the result would lie beyond the
// largest finite value (an infinity included).
std::optional<ExtendedBytes> StepByUlps(const ExtendedBytes& bytes, __int128 ulps);

// The decimal digits of an unsigned 128-bit number.
std::string WholeNumberText(unsigned __int128 value);

}  // namespace orb
