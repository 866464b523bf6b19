#pragma once

#include <string>

#include "diagnostics/DiagnosticsSeries.h"

namespace orb {

// The recorded series as CSV text: a header line
// "step,kinetic,potential,total,drift,closest_distance", then one line per
// kept sample, oldest first, each number in its shortest round-trip decimal
// (INF, -INF, NAN where not finite). Lines end with "\n".
std::string DiagnosticsCsv(const DiagnosticsSeries& series);

}  // namespace orb
