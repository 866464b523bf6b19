#pragma once

#include <string>

#include "model/Extended.h"

namespace orb {

// The shortest decimal text that reads back as exactly `value`, and of those
// the nearest, for files other programs read: at most 21 significant digits,
// '.' as the point, fixed notation from 1e-6 up to below 1e21 and scientific
// beyond ("0.001", "-0", "1.5e-7", "1e100"), laid out as JavaScript lays out
// a double; "inf", "-inf" and "nan" for the values that are no number.
std::string ShortestDecimal(Extended value);

}  // namespace orb
