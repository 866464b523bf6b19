#pragma once

#include <cstdint>
#include <string>

#include "diagnostics/SceneDiagnostics.h"

namespace orb {

// The table of a run's scene figures, one row per recorded step, as
// `tgrv run --diagnostics` and the Diagnostics window's export write it.
// Its header line, with "\n":
//   step,kinetic,potential,total,drift,px,py,pz,closest_k,closest_j,closest_distance,conserved
std::string DiagnosticsTableHeader();

// The row of `step` with its figures `d`, with "\n": every number as the
// decimal text of its 80 bits (DecimalText), drift the total energy
// relative to `reference` (the run's step 0, RelativeEnergyDrift), the
// closest pair as its two slots (0,0 and nan without two present taons),
// conserved 1 or 0.
std::string DiagnosticsTableRow(std::int64_t step, const SceneDiagnostics& d, Extended reference);

}  // namespace orb
