#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/ExtendedCodec.h"

namespace orb {

// The decimal text of a stored number, for people and for other programs:
//  - a number the x87 reads (zeros, subnormals, normals) as the shortest
//    decimal that reads back to the same 80 bits, and of those the nearest:
//    "0.001", "-0", "1.5e-7", at most 21 significant digits; fixed notation
//    from 1e-6 up to below 1e21, scientific beyond;
//  - the infinities as "inf" and "-inf";
//  - every other pattern (NaNs, unnormals, pseudo-infinities, pseudo-NaNs,
//    pseudo-denormals) as "0x" and its 20-hex-digit exact text, since no
//    decimal reads back to it.
// So a text never loses a bit, and no decimal can be taken for a pattern
// that is not its number.
std::string DecimalText(const ExtendedBytes& bytes);

// Whether a decimal text is a numeral ("-1.5e-7", "0"), as JSON writes numbers,
// rather than "inf", "-inf" or a "0x" text.
bool IsNumeral(std::string_view text);

// A decimal text read back, or why it cannot be.
struct DecimalParse {
  enum class Problem { None, NotANumber, OutOfRange };
  std::optional<ExtendedBytes> bytes;
  Problem problem = Problem::None;
};

// Reads [+-] (digits [. digits] | . digits) [e [+-] digits], rounded to the
// nearest 80-bit value (ties to even; below the least subnormal that may be
// zero); "inf", "+inf", "-inf" in any case; or "0x" and 20 hex digits, the
// exact pattern. A numeral whose magnitude rounds beyond the largest finite
// value is out of range, not an infinity; nothing else is read, white space
// included.
DecimalParse ParseDecimalText(std::string_view text);

}  // namespace orb
