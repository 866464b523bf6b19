#pragma once

#include <ostream>
#include <vector>

#include "model/Global.h"
#include "model/LawSettings.h"

// Zero shell parameters B, C, D, F under every formula, for the tests that
// run one table through the step, tgrv and the window: a step fails only
// where the chosen law divides by the parameter (the quotient 1.029 / P of a
// "PES" summand in use, for a group that exerts a force), never for one the
// law does not read. Each case applies to the sixty-taon sample scene.
namespace orb::testing {

struct ShellParameterCase {
  const char* name;
  LawSettings settings;
  void (*arrange)(Global&);
  bool faults;
  friend void PrintTo(const ShellParameterCase& c, std::ostream* os) { *os << c.name; }
};

inline LawSettings LawOf(Formula formula, bool leaveOut1 = false, bool leaveOut2 = false, bool leaveOut3 = false,
                         DisplayMode mode = DisplayMode::Gravoscope) {
  LawSettings s;
  s.formula = formula;
  s.LeaveOutT1 = leaveOut1;
  s.LeaveOutT2 = leaveOut2;
  s.LeaveOutT3 = leaveOut3;
  s.mode = mode;
  return s;
}

inline void ZeroShellsOfAllGroups(Global& g) {
  for (int group = 1; group <= 3; ++group) {
    const GroupParameters p = ParametersOfGroup(g, group);
    SetParametersOfGroup(g, group, {p.A, 0, 0, 0, 0});
  }
}

inline const std::vector<ShellParameterCase>& ShellParameterCases() {
  static const std::vector<ShellParameterCase> cases = {
      // "E" and "PE" read B only as a factor and an exponent: a zero B makes
      // the pair's force 0; C, D and F they do not read at all.
      {"ZeroBCDFUnderE", LawOf(Formula::E), ZeroShellsOfAllGroups, false},
      {"ZeroBCDFUnderETaoscope", LawOf(Formula::E, false, false, false, DisplayMode::Taoscope), ZeroShellsOfAllGroups,
       false},
      {"ZeroBCDFUnderPE", LawOf(Formula::PE), ZeroShellsOfAllGroups, false},
      {"ZeroBCDFUnderPESWithoutShells", LawOf(Formula::PES, false, true, true), ZeroShellsOfAllGroups, false},
      {"ZeroBUnderPESWithoutT2", LawOf(Formula::PES, false, true, false), [](Global& g) { g.B1 = g.B2 = g.B3 = 0; },
       false},
      {"ZeroCDFUnderPESWithoutT3", LawOf(Formula::PES, false, false, true),
       [](Global& g) { g.C1 = g.D2 = g.F3 = 0; }, false},
      {"ZeroBCDFOfAnEmptyGroupUnderPES", LawOf(Formula::PES),
       [](Global& g) {
         for (int k = 51; k <= 60; ++k) g.TaonPresent[k] = 0;
         g.B3 = g.C3 = g.D3 = g.F3 = 0;
       },
       false},
      // Where "PES" divides by the parameter, the first step fails.
      {"ZeroBUnderPES", LawOf(Formula::PES), [](Global& g) { g.B2 = 0; }, true},
      {"ZeroFUnderPESWithoutT2", LawOf(Formula::PES, false, true, false), [](Global& g) { g.F3 = 0; }, true},
      {"ZeroBUnderPESWithoutT3", LawOf(Formula::PES, true, false, true), [](Global& g) { g.B1 = 0; }, true},
  };
  return cases;
}

}  // namespace orb::testing
