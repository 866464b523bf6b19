// Present taons whose values are no finite numbers, and the notice about them.
#include "session/NonFiniteTaons.h"

#include <cmath>
#include <string>

namespace orb {

namespace {

// Pointers to members let one loop check the twelve position and velocity arrays, current and
// next-step; the plot arrays are not among them.
constexpr TaonArray<Extended> Global::*kTaonValues[] = {&Global::X,     &Global::Y,     &Global::Z,     &Global::U,
                                                       &Global::V,     &Global::W,     &Global::XNext, &Global::YNext,
                                                       &Global::ZNext, &Global::UNext, &Global::VNext, &Global::WNext};

}  // namespace

std::vector<int> NonFiniteTaons(const Global& g) {
  std::vector<int> taons;
  // Slots count from 1, and the MaxTaons bound ends the loop when TaonCount is larger than that.
  for (int k = 1; k <= g.TaonCount && k <= MaxTaons; ++k) {
    if (!g.TaonPresent[k]) continue;
    for (const auto array : kTaonValues) {
      if (!std::isfinite((g.*array)[k])) {
        taons.push_back(k);
        // One bad value is enough: leaving the inner loop here lists a taon once, however many of
        // its values fail.
        break;
      }
    }
  }
  return taons;
}

SessionMessage NonFiniteTaonsNotice(const Global& g) {
  const std::vector<int> taons = NonFiniteTaons(g);
  if (taons.empty()) return {};
  std::string list;
  // Slots 2 and 5 give "2, 5": the separator goes before every number but the first.
  for (std::size_t i = 0; i < taons.size(); ++i) list += (i == 0 ? "" : ", ") + std::to_string(taons[i]);
  const std::string what = taons.size() == 1 ? "Taon " + list + " holds a value that is no finite number"
                                              : "Taons " + list + " hold values that are no finite numbers";
  return NoticeMessage(what +
                       " (NAN or INF). A taon without a finite position is not drawn, and a run stops at its "
                       "first step with \"Invalid floating point operation\".");
}

}  // namespace orb
