#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/Extended.h"

namespace orb {

// The general number format: 15 significant digits, fixed or scientific,
// "INF", "-INF", "NAN", with the given decimal separator.
std::string FormatNumber(Extended value, char decimalSeparator = '.');

// Reads number text (optional sign, digits, the separator, optional exponent)
// into the nearest Extended; nothing when the text is no such number or
// lies beyond the Extended range.
std::optional<Extended> ParseNumber(std::string_view text, char decimalSeparator = '.');

// "'<text>' is not a valid floating point value".
std::string InvalidNumberMessage(std::string_view text);

}  // namespace orb
