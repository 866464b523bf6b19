#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "model/Global.h"

namespace orb {

// One law parameter: its name (as files, fields and tools spell it) and
// where the state holds it.
struct LawParameter {
  std::string_view name;
  Extended Global::*member;
};

inline constexpr std::size_t LawParameterCount = 15;

// The fifteen law parameters in their stored order: A1, B1, C1, D1, F1, A2 ... F3.
// Every list of the parameters, their names or their fields is built from it.
inline constexpr std::array<LawParameter, LawParameterCount> LawParameters = {{
    {"A1", &Global::A1}, {"B1", &Global::B1}, {"C1", &Global::C1}, {"D1", &Global::D1}, {"F1", &Global::F1},
    {"A2", &Global::A2}, {"B2", &Global::B2}, {"C2", &Global::C2}, {"D2", &Global::D2}, {"F2", &Global::F2},
    {"A3", &Global::A3}, {"B3", &Global::B3}, {"C3", &Global::C3}, {"D3", &Global::D3}, {"F3", &Global::F3},
}};

// Each of the three groups has five of them, A, B, C, D and F in that order.
inline constexpr std::size_t GroupParameterCount = 5;

// Where GroupParameters holds the group's parameter j (0..4).
inline constexpr std::array<Extended GroupParameters::*, GroupParameterCount> GroupParameterMembers = {
    &GroupParameters::A, &GroupParameters::B, &GroupParameters::C, &GroupParameters::D, &GroupParameters::F};

// Parameter j (0..4) of group `group` (1..3).
constexpr const LawParameter& GroupParameter(int group, std::size_t j) {
  return LawParameters[static_cast<std::size_t>(group - 1) * GroupParameterCount + j];
}

// The letter of every group's parameter j (0..4): "A", "B", "C", "D", "F".
constexpr std::string_view GroupParameterLetter(std::size_t j) { return LawParameters[j].name.substr(0, 1); }

}  // namespace orb
