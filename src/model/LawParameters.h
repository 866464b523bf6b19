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
inline constexpr std::array<LawParameter, LawParameterCount> LawParameters = {{
    {"A1", &Global::A1}, {"B1", &Global::B1}, {"C1", &Global::C1}, {"D1", &Global::D1}, {"F1", &Global::F1},
    {"A2", &Global::A2}, {"B2", &Global::B2}, {"C2", &Global::C2}, {"D2", &Global::D2}, {"F2", &Global::F2},
    {"A3", &Global::A3}, {"B3", &Global::B3}, {"C3", &Global::C3}, {"D3", &Global::D3}, {"F3", &Global::F3},
}};

}  // namespace orb
