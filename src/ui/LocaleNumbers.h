#pragma once

#include <optional>

#include <QString>

#include "model/Extended.h"

namespace orb {

// The decimal separator of the user's locale.
char LocaleDecimalSeparator();

// A number in the general number format with the locale's separator.
QString NumberToText(Extended value);

// Number text with the locale's separator read back; nothing when it is no number.
std::optional<Extended> TextToNumber(const QString& text);

// True when the text is how the non-finite value itself is shown ("INF",
// "-INF", "NAN"): such a field holds nothing to read back, and its value stays.
bool ShowsNonFiniteValue(const QString& text, Extended value);

// "'<text>' is not a valid floating point value".
QString InvalidNumberText(const QString& text);

}  // namespace orb
