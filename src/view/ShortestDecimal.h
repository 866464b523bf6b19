#pragma once

#include <string>

#include "model/Extended.h"

namespace orb {

// The shortest decimal text that reads back as exactly `value` (the C++
// shortest round-trip form, with '.' and an exponent where that is
// shorter), for files other programs read; "INF", "-INF" and "NAN" as the
// number text writes them.
std::string ShortestDecimal(Extended value);

}  // namespace orb
