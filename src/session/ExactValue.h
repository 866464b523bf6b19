#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/ExtendedCodec.h"

namespace orb {

// The exact text of a stored number: its ten bytes as one 80-bit integer in
// 20 upper-case hexadecimal digits, the sign and exponent word first, then
// the 64-bit significand (1 is "3FFF8000000000000000"). Every bit pattern,
// NaN payloads and invalid x87 patterns included, has exactly one text.
std::string ExactText(const ExtendedBytes& bytes);

// The bytes of an exact text (upper or lower case); nothing unless the text
// is exactly 20 hexadecimal digits.
std::optional<ExtendedBytes> ParseExactText(std::string_view text);

}  // namespace orb
