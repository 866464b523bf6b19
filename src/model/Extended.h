#pragma once

namespace orb {

// Every real quantity of a scene: x87 80-bit extended precision on x86-64.
using Extended = long double;

}  // namespace orb
