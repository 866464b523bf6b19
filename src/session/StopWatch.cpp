/*
 * Tests a stop condition against the state after a step and reports the first clause, in the order
 * written, that holds. For a condition on the drift, Start must run before the first Check,
 * because it stores the reference energy that later drifts are measured from. Check changes no
 * member, and the energies use the law settings copied at construction. The event it returns
 * carries the clause and the figure, from which Reason and Message build their text.
 */
#include "session/StopWatch.h"

#include <cmath>
#include <cstdio>

#include "diagnostics/QuickFigures.h"
#include "diagnostics/SceneDiagnostics.h"

namespace orb {

namespace {

constexpr const char* kQuantityNames[6] = {"x", "y", "z", "u", "v", "w"};

// Six significant digits, as a message shows a figure.
std::string Short(Extended v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6Lg", v);
  return text;
}

// The comparisons are strict, so a value equal to the bound does not meet the clause. AtLeast
// would be taken as Above here; step clauses are therefore compared in Check itself.
bool Meets(Extended value, const StopClause& c) {
  // Quiet comparisons: a NaN meets nothing.
  return c.comparison == StopComparison::Below ? std::isless(value, c.bound) : std::isgreater(value, c.bound);
}

// Neither index is checked: k is the slot number as the user wrote it and q must be 0..5, both
// ensured by ParseStopCondition.
Extended TaonValue(const Global& g, int k, int q) {
  const TaonArray<Extended>* columns[6] = {&g.X, &g.Y, &g.Z, &g.U, &g.V, &g.W};
  return (*columns[q])[k];
}

}  // namespace

std::string GroupedNumber(std::int64_t n) {
  const std::string digits = std::to_string(n < 0 ? -n : n);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: for 41207 that is at
    // i = 2, with 3 left. Testing i keeps "207" from starting with a comma.
    if (i != 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return (n < 0 ? "-" : "") + text;
}

// A step clause shows its bound N, the others the measured value. The pair k and j is filled in
// only for closest.
std::string StopEvent::Reason() const {
  switch (clause.figure) {
    case StopFigure::Closest:
      return "closest " + Short(value) + " (taons " + std::to_string(k) + " and " + std::to_string(j) + ")";
    case StopFigure::Drift:
      return "drift " + Short(value);
    case StopFigure::Kinetic:
      return "kinetic " + Short(value);
    case StopFigure::Step:
      return "step >= " + GroupedNumber(clause.step);
    case StopFigure::TaonValue:
      return "taon " + std::to_string(clause.taon) + "." + kQuantityNames[clause.quantity] + " " + Short(value);
  }
  return {};
}

std::string StopEvent::Message() const { return "stopped at step " + GroupedNumber(step) + ": " + Reason(); }

StopWatch::StopWatch(StopCondition condition, const LawSettings& s)
    : condition_(std::move(condition)), settings_(s) {}

// Without a drift clause the reference stays 0 and is never read, which spares the full diagnosis.
void StopWatch::Start(const Global& g) {
  if (condition_.NeedsEnergy()) reference_ = DiagnoseScene(g, settings_).total;
}

std::optional<StopEvent> StopWatch::Check(const Global& g, std::int64_t step) const {
  // Each figure at most once per step, however many clauses read it.
  std::optional<Extended> closest, kinetic, drift;
  for (const StopClause& c : condition_.clauses) {
    StopEvent event;
    event.step = step;
    event.clause = c;
    bool holds = false;
    switch (c.figure) {
      case StopFigure::Closest: {
        // Most steps are decided by the bounds; the exact figure is computed
        // only when the bound lies between them, or when the clause holds.
        if (!closest) {
          const DistanceBounds b = ClosestDistanceBounds(g);
          const bool below = c.comparison == StopComparison::Below;
          // With bounds 0.04 and 0.06, "closest < 0.03" is ruled out at once, while "closest <
          // 0.05" needs the exact distance. The break leaves closest empty, so a later clause
          // tries the bounds against its own X.
          if (below ? !(b.low < c.bound) : !(b.high > c.bound)) break;
          closest = ClosestDistance(g);
        }
        event.value = *closest;
        holds = Meets(*closest, c);
        break;
      }
      case StopFigure::Kinetic:
        if (!kinetic) kinetic = KineticEnergy(g);
        event.value = *kinetic;
        holds = Meets(*kinetic, c);
        break;
      case StopFigure::Drift:
        // The absolute value makes a loss of energy count like a gain. This runs a full diagnosis
        // at each check that reaches a drift clause.
        if (!drift) drift = fabsl(RelativeEnergyDrift(DiagnoseScene(g, settings_).total, reference_));
        event.value = *drift;
        holds = Meets(*drift, c);
        break;
      case StopFigure::Step:
        holds = step >= c.step;
        event.value = static_cast<Extended>(step);
        break;
      case StopFigure::TaonValue:
        event.value = TaonValue(g, c.taon, c.quantity);
        // An empty slot never meets a clause, whatever numbers its columns still hold.
        holds = g.TaonPresent[c.taon] != 0 && Meets(event.value, c);
        break;
    }
    // A clause that fails passes the turn to the next, so when several hold on one step the one
    // written first is reported.
    if (!holds) continue;
    if (c.figure == StopFigure::Closest) {
      // The pair as the scene figures name it (the first of the closest).
      const ClosestPair pair = DiagnoseScene(g, settings_).closest;
      event.k = pair.k;
      event.j = pair.j;
    }
    return event;
  }
  return std::nullopt;
}

}  // namespace orb
