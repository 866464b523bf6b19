#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "model/Global.h"
#include "storage/ExtendedCodec.h"

namespace orb::testing {

// Bit-level equality of two values (NaNs included) through the codec, whose
// own tests check it against the machine representation.
inline bool SameBits(Extended a, Extended b) { return EncodeExtended(a) == EncodeExtended(b); }

// A state whose stored fields all differ, with absent slots holding values of
// their own and a few non-finite values and signed zeros among them.
inline Global MakeVariedScene() {
  Global g;
  std::mt19937_64 random(7u);
  std::uniform_real_distribution<double> spread(-1e3, 1e3);
  auto next = [&] { return static_cast<Extended>(spread(random)) / 3.0L; };
  g.Dt = 0.001L;
  g.A1 = next(); g.B1 = next(); g.C1 = next(); g.D1 = next(); g.F1 = next();
  g.A2 = next(); g.B2 = next(); g.C2 = next(); g.D2 = next(); g.F2 = next();
  g.A3 = next(); g.B3 = next(); g.C3 = next(); g.D3 = next(); g.F3 = -0.0L;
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
