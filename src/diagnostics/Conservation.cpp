/*
 * Decides whether energy and momentum are conserved by collecting reasons against it: an empty
 * reason text is the verdict that they are. The settings first give a mask of the parameters the
 * law reads, then each two groups that hold present taons are compared under that mask. One table
 * of parameters drives both the comparison and the names in the text.
 */
#include "diagnostics/Conservation.h"

#include "model/ExtendedBits.h"

namespace orb {

namespace {

struct NamedParameter {
  GroupParameterBit bit;
  const char* name;
  Extended GroupParameters::*value;
};
// The order here is the order of the names in the reason text. A parameter missing from this table
// would be ignored by both comparisons below.
constexpr NamedParameter Parameters[] = {{ParameterA, "A", &GroupParameters::A},
                                         {ParameterB, "B", &GroupParameters::B},
                                         {ParameterC, "C", &GroupParameters::C},
                                         {ParameterD, "D", &GroupParameters::D},
                                         {ParameterF, "F", &GroupParameters::F}};

// The parameters in mask in which a and b differ, as "A, C".
std::string DifferingNames(const GroupParameters& a, const GroupParameters& b, unsigned mask) {
  std::string names;
  for (const NamedParameter& p : Parameters) {
    // Values are compared by bits, so 0 and -0 count as different although they are equal as
    // numbers.
    if ((mask & p.bit) == 0 || SameBits(a.*p.value, b.*p.value)) continue;
    if (!names.empty()) names += ", ";
    names += p.name;
  }
  return names;
}

void AddReason(std::string& reason, const std::string& part) {
  if (!reason.empty()) reason += "; ";
  reason += part;
}

}  // namespace

unsigned ParametersReadByLaw(const LawSettings& s) {
  if (s.formula != Formula::PES) return ParameterA | ParameterB;
  unsigned mask = 0;
  // With T1 and T3 left out, A and B remain and the mask is 1 + 2 = 3. With all three left out it
  // is 0, and no difference between groups counts.
  if (!s.LeaveOutT1 || !s.LeaveOutT2 || !s.LeaveOutT3) mask |= ParameterA;
  if (!s.LeaveOutT2) mask |= ParameterB;
  if (!s.LeaveOutT3) mask |= ParameterC | ParameterD | ParameterF;
  return mask;
}

bool SameParameters(const GroupParameters& a, const GroupParameters& b, unsigned mask) {
  for (const NamedParameter& p : Parameters)
    if ((mask & p.bit) != 0 && !SameBits(a.*p.value, b.*p.value)) return false;
  return true;
}

ConservationVerdict CheckConservation(const Global& g, const LawSettings& s) {
  ConservationVerdict verdict;
  if (s.Cool) AddReason(verdict.reason, "\"Cool\" damps the velocities");

  const int n = g.TaonCount;
  // The loop is held to the 60 slots of the arrays, while GroupOf still gets the full count n.
  const int last = n < MaxTaons ? n : MaxTaons;
  bool holdsTaon[4] = {};
  for (int k = 1; k <= last; ++k)
    if (g.TaonPresent[k]) holdsTaon[GroupOf(k, n)] = true;

  const unsigned mask = ParametersReadByLaw(s);
  for (int a = 1; a <= 3; ++a)
    for (int b = a + 1; b <= 3; ++b) {
      // A group without a present taon exerts no force, so its parameters may differ freely.
      if (!holdsTaon[a] || !holdsTaon[b]) continue;
      const std::string names = DifferingNames(ParametersOfGroup(g, a), ParametersOfGroup(g, b), mask);
      if (!names.empty())
        AddReason(verdict.reason,
                  "groups " + std::to_string(a) + " and " + std::to_string(b) + " differ in " + names);
    }
  verdict.conserving = verdict.reason.empty();
  return verdict;
}

}  // namespace orb
