#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>

#include "model/Global.h"
#include "model/LawParameters.h"

namespace orb::testing {

// A state whose stored fields all differ, with absent slots holding values of
// their own and a few non-finite values and signed zeros among them.
inline Global MakeVariedScene() {
  Global g;
  std::mt19937_64 random(7u);
  std::uniform_real_distribution<double> spread(-1e3, 1e3);
  auto next = [&] { return static_cast<Extended>(spread(random)) / 3.0L; };
  g.Dt = 0.001L;
  // A value of its own for every parameter but the last, F3, a negative zero.
  for (std::size_t i = 0; i + 1 < LawParameterCount; ++i) g.*LawParameters[i].member = next();
  g.F3 = -0.0L;
  for (int k = 1; k <= MaxTaons; ++k) {
    g.TaonPresent[k] = (k % 3 != 0) ? 1 : 0;
    g.X[k] = next(); g.Y[k] = next(); g.Z[k] = next();
    g.U[k] = next(); g.V[k] = next(); g.W[k] = next();
  }
  g.X[7] = std::numeric_limits<Extended>::infinity();
  g.Y[9] = -std::numeric_limits<Extended>::quiet_NaN();
  g.Z[12] = std::numeric_limits<Extended>::denorm_min();
  g.U[3] = -0.0L;
  return g;
}

}  // namespace orb::testing
