#pragma once

#include <string>

#include "model/Global.h"
#include "model/LawSettings.h"

// Whether the law conserves energy and momentum in a scene. Each pair term
// uses the parameters of the exerting taon's group, so the forces of a pair
// are equal and opposite exactly when the two groups hold the same values of
// the parameters the law reads; being central, such forces then also derive
// from the pair potential. "Cool" takes 1 % of every velocity each step.
namespace orb {

// The parameters the selected formula and "PES" switches read, as a mask of
// the bits below: A and B under "E" and "PE"; under "PES" A whenever a
// summand is in use, B with (2)', C, D and F with (3-:-5)'.
enum GroupParameterBit : unsigned { ParameterA = 1, ParameterB = 2, ParameterC = 4, ParameterD = 8, ParameterF = 16 };
unsigned ParametersReadByLaw(const LawSettings& s);

// True when a and b hold bit-identical values of every parameter in mask.
bool SameParameters(const GroupParameters& a, const GroupParameters& b, unsigned mask);

struct ConservationVerdict {
  bool conserving = true;  // energy and momentum alike
  std::string reason;      // why not, empty while conserving
};

// Conserving when "Cool" is off and every two groups that hold a present taon
// hold the same bits of the parameters the law reads; otherwise the reason
// names "Cool" and each pair of groups with the parameters they differ in.
ConservationVerdict CheckConservation(const Global& g, const LawSettings& s);

}  // namespace orb
