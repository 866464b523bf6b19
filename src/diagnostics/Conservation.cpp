/*
 * Decides whether a scene conserves energy and momentum by collecting reasons against it.
 * CheckConservation finds the groups that hold a present taon, asks ParametersReadByLaw which
 * parameters matter, and compares those groups two by two within that mask. The verdict is
 * conserving exactly when no reason was added, so a new obstacle needs only another AddReason call
 * before the end.
 */
#include "diagnostics/Conservation.h"

#include "model/ExtendedBits.h"
#include "model/LawParameters.h"

namespace orb {

namespace {

// GroupParameterBit of a group's parameter j (0..4): A is 1, B 2, ... F 16.
constexpr unsigned BitOf(std::size_t j) { return 1u << j; }
// The same j indexes GroupParameterMembers and picks the mask bit, so renumbering the enum without
// this check could compare the wrong parameter.
static_assert(BitOf(0) == ParameterA && BitOf(1) == ParameterB && BitOf(2) == ParameterC && BitOf(3) == ParameterD &&
              BitOf(4) == ParameterF);

// True when mask holds parameter j and a and b differ in it.
bool Differs(const GroupParameters& a, const GroupParameters& b, unsigned mask, std::size_t j) {
  return (mask & BitOf(j)) != 0 && !SameBits(a.*GroupParameterMembers[j], b.*GroupParameterMembers[j]);
}

// The parameters in mask in which a and b differ, as "A, C".
std::string DifferingNames(const GroupParameters& a, const GroupParameters& b, unsigned mask) {
  std::string names;
  for (std::size_t j = 0; j < GroupParameterCount; ++j) {
    if (!Differs(a, b, mask, j)) continue;
    if (!names.empty()) names += ", ";
    names += GroupParameterLetter(j);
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
  // A scales the whole "PES" sum, so one summand in use is enough to read it. With only T2 left
  // out the mask is 1 + 4 + 8 + 16 = 29; with all three left out it is 0 and no groups can differ.
  if (!s.LeaveOutT1 || !s.LeaveOutT2 || !s.LeaveOutT3) mask |= ParameterA;
  if (!s.LeaveOutT2) mask |= ParameterB;
  if (!s.LeaveOutT3) mask |= ParameterC | ParameterD | ParameterF;
  return mask;
}

bool SameParameters(const GroupParameters& a, const GroupParameters& b, unsigned mask) {
  for (std::size_t j = 0; j < GroupParameterCount; ++j)
    if (Differs(a, b, mask, j)) return false;
  return true;
}

ConservationVerdict CheckConservation(const Global& g, const LawSettings& s) {
  ConservationVerdict verdict;
  if (s.Cool) AddReason(verdict.reason, "\"Cool\" damps the velocities");

  const int n = g.TaonCount;
  const int last = n < MaxTaons ? n : MaxTaons;
  bool holdsTaon[4] = {};
  // Slots beyond MaxTaons are not visited, but GroupOf still gets the full count n.
  for (int k = 1; k <= last; ++k)
    if (g.TaonPresent[k]) holdsTaon[GroupOf(k, n)] = true;

  const unsigned mask = ParametersReadByLaw(s);
  for (int a = 1; a <= 3; ++a)
    for (int b = a + 1; b <= 3; ++b) {
      // An empty group exerts no force, so its parameters may differ freely; a scene with one
      // occupied group compares nothing.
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
