#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"
#include "session/StopCondition.h"

namespace orb {

// The event that ended a run: which clause held after which step, with what.
struct StopEvent {
  std::int64_t step = 0;
  StopClause clause;
  Extended value = 0;  // the figure that met the clause
  int k = 0, j = 0;    // for closest: the pair, as the scene figures name it

  // "closest 0.0499993 (taons 3 and 7)", "drift 1.25e-06", "taon 3.x 2.5".
  std::string Reason() const;
  // "stopped at step 41,207: closest 0.0499993 (taons 3 and 7)".
  std::string Message() const;
};

// Watches a run for a condition: told of the state before the run and after
// every step, it answers the first step after which a clause holds. Every
// figure is the exact 80-bit figure of the scene diagnostics; the energy is
// computed only for a condition on the drift.
class StopWatch {
 public:
  StopWatch(StopCondition condition, const LawSettings& s);

  // The state the run starts from: the drift's reference energy.
  void Start(const Global& g);

  // Whether the condition holds for the state g after step `step` (the
  // count the front end shows: steps made, or the scene's step counter).
  std::optional<StopEvent> Check(const Global& g, std::int64_t step) const;

 private:
  StopCondition condition_;
  LawSettings settings_;
  Extended reference_ = 0;
};

// A whole number with commas between groups of three digits: "41,207".
std::string GroupedNumber(std::int64_t n);

}  // namespace orb
