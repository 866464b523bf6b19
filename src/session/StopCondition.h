#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Extended.h"

// A condition that ends a run at an exact event, as the user writes it:
//   closest < X | closest > X | drift > X | kinetic < X | kinetic > X
//   | step >= N | taon K.Q < X | taon K.Q > X, joined by "or".
// X is any decimal the number texts read (DecimalValue.h), read to its
// nearest 80-bit value, so that a bound of 21 digits and more keeps them.
namespace orb {

enum class StopFigure {
  Closest,    // the closest present pair's distance
  Drift,      // |relative energy drift| since the run started
  Kinetic,    // Σ ½ |v|²
  Step,       // the step count
  TaonValue,  // one of x y z u v w of one taon
};

enum class StopComparison { Below, Above, AtLeast };

struct StopClause {
  StopFigure figure = StopFigure::Step;
  StopComparison comparison = StopComparison::AtLeast;
  Extended bound = 0;      // X, for every figure but Step
  std::int64_t step = 0;   // N, for Step
  int taon = 0;            // K (1..60), for TaonValue
  int quantity = 0;        // Q as 0..5 (x y z u v w), for TaonValue
};

struct StopCondition {
  std::vector<StopClause> clauses;  // at least one; the condition holds when any does
  // Whether any clause needs the energy, whose potential costs a pass of its own.
  bool NeedsEnergy() const;
};

// A condition read, or why not: the message names the place, as
// "at character 11 ('0,05'): X must be a decimal number".
struct StopConditionParse {
  std::optional<StopCondition> condition;
  std::string error;
};

StopConditionParse ParseStopCondition(std::string_view text);

// The grammar in a few lines of plain text, for help texts, each line
// starting with `indent`.
std::string StopConditionHelp(const std::string& indent);

}  // namespace orb
