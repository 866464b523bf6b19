/*
 * Builds ready-made states, each with Stopped set. Every function applies the start-up defaults
 * before it builds anything, because BuildFigure chooses its figure by SpiralMode and FigureKind.
 * The sixty-taon scene takes its numbers from a generator with a fixed seed, so the order of the
 * draws is part of the result.
 */
#include "figures/SampleScenes.h"

#include <cstdint>

#include "figures/Figures.h"

namespace orb {

namespace {

// A small fixed generator, so the scene is the same on every machine.
class SceneRandom {
 public:
  // A value in [lo, hi).
  Extended Next(Extended lo, Extended hi) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::uint64_t bits = state_ >> 11;  // 53 bits
    const Extended unit = static_cast<Extended>(bits) / static_cast<Extended>(1ULL << 53);
    return lo + (hi - lo) * unit;
  }

 private:
  std::uint64_t state_ = 0x0B1CEu;
};

}  // namespace

Global MakeEasySquareScene() {
  Global g = OpenedSceneState();
  BuildFigure(g);
  g.Dt = 0.001L;
  return g;
}

Global MakeTetraSpiralScene() {
  // OpenedSceneState does not serve here: it clears SpiralMode, and BuildFigure would then make
  // the easy square.
  Global g;
  ApplyStartDefaults(g);
  BuildFigure(g);
  ApplyFinalDefaults(g);
  g.Stopped = 1;
  g.Dt = 0.001L;
  return g;
}

Global MakeSixtyTaonScene() {
  Global g = OpenedSceneState();
  g.Dt = 0.001L;
  for (int group = 1; group <= 3; ++group) SetParametersOfGroup(g, group, {1, 2.718L, 5, 10, 20});

  SceneRandom random;
  const Extended minDistance2 = 0.05L * 0.05L;
  for (int k = 1; k <= MaxTaons; ++k) {
    Extended x, y, z;
    bool apart;
    // Rejection sampling: a place too near an earlier taon is dropped, but its three draws are
    // spent. The first taon has no neighbours and is accepted at once.
    do {
      x = random.Next(-1.5L, 1.5L);
      y = random.Next(-1.5L, 1.5L);
      z = random.Next(-1.5L, 1.5L);
      apart = true;
      for (int j = 1; j < k && apart; ++j) {
        const Extended dx = x - g.X[j], dy = y - g.Y[j], dz = z - g.Z[j];
        apart = dx * dx + dy * dy + dz * dz >= minDistance2;
      }
    } while (!apart);
    g.TaonPresent[k] = 1;
    g.X[k] = g.XNext[k] = g.PlotX[k] = x;
    g.Y[k] = g.YNext[k] = g.PlotY[k] = y;
    g.Z[k] = g.ZNext[k] = g.PlotZ[k] = z;
    g.U[k] = g.UNext[k] = random.Next(-0.01L, 0.01L);
    g.V[k] = g.VNext[k] = random.Next(-0.01L, 0.01L);
    g.W[k] = g.WNext[k] = random.Next(-0.01L, 0.01L);
  }
  return g;
}

}  // namespace orb
