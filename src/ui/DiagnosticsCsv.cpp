/*
 * Builds the whole text in memory in one pass; an empty series gives the header alone.
 */
#include "ui/DiagnosticsCsv.h"

#include "view/ShortestDecimal.h"

namespace orb {

std::string DiagnosticsCsv(const DiagnosticsSeries& series) {
  std::string text = "step,kinetic,potential,total,drift,closest_distance\n";
  for (const DiagnosticsSample& s : series.samples()) {
    text += std::to_string(s.step);
    // This order must match the header's columns after the step.
    for (Extended v : {s.kinetic, s.potential, s.total, s.drift, s.closestDistance}) {
      text += ',';
      text += ShortestDecimal(v);
    }
    text += '\n';
  }
  return text;
}

}  // namespace orb
