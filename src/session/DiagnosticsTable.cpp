/*
 * Formats diagnostics as comma-separated text whose header and rows are written separately, so a
 * column added, dropped or moved in one must change likewise in the other.
 */
#include "session/DiagnosticsTable.h"

#include "session/DecimalValue.h"
#include "storage/ExtendedCodec.h"

namespace orb {

namespace {

std::string Figure(Extended value) { return DecimalText(EncodeExtended(value)); }

}  // namespace

std::string DiagnosticsTableHeader() {
  return "step,kinetic,potential,total,drift,px,py,pz,closest_k,closest_j,closest_distance,conserved\n";
}

std::string DiagnosticsTableRow(std::int64_t step, const SceneDiagnostics& d, Extended reference) {
  // Slot 0 stands for no pair, and the distance is then written as nan without its stored value
  // being read.
  const bool pair = d.closest.k != 0;
  std::string row = std::to_string(step);
  for (Extended v : {d.kinetic, d.potential, d.total, RelativeEnergyDrift(d.total, reference), d.momentum[0],
                     d.momentum[1], d.momentum[2]})
    row += ',' + Figure(v);
  row += ',' + std::to_string(d.closest.k) + ',' + std::to_string(d.closest.j);
  row += ',' + (pair ? Figure(d.closest.distance) : std::string("nan"));
  row += d.conserving ? ",1\n" : ",0\n";
  return row;
}

}  // namespace orb
