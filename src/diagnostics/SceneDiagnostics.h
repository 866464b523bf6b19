#pragma once

#include <array>
#include <string>

#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

// Figures of a scene for watching a run: energy, momentum, centre, closest
// pair, and whether the law conserves the first two. A pure function of a
// state and the law settings; the potential costs about one force pass, so a
// caller that must not slow the run hands a copy of the state to another
// thread and computes there.
namespace orb {

struct ClosestPair {
  int k = 0, j = 0;       // k < j; both 0 when the scene has fewer than two present taons
  Extended distance = 0;  // 0 for coincident taons
};

struct SceneDiagnostics {
  int presentTaons = 0;
  int presentPairs = 0;     // unordered pairs of present taons
  int coincidentPairs = 0;  // of them at distance 0, where the law has no force
  // Σ ½ |v|² over present taons, with the current velocities U, V, W.
  Extended kinetic = 0;
  // Σ V(r) over unordered present pairs (PairPotential). A pair whose groups
  // differ in a parameter the law reads has no potential; it adds the mean
  // of the two groups' V, a figure to watch, not a conserved one.
  Extended potential = 0;
  Extended total = 0;                 // kinetic + potential
  std::array<Extended, 3> momentum{};  // Σ v (there are no masses)
  std::array<Extended, 3> centre{};    // mean present position; 0 without present taons
  ClosestPair closest;
  // Whether energy and momentum are conserved, and why not (Conservation.h).
  bool conserving = true;
  std::string reason;
  // Every figure above is finite. Non-finite values in the scene, or a
  // potential that overflows, come out as INF or NAN, never as a fault.
  bool finite = true;
};

// The figures of scene g under settings s. Computes in the default
// floating-point environment and gives the caller's back, flags included.
SceneDiagnostics DiagnoseScene(const Global& g, const LawSettings& s);

// (total − reference) / |reference|, or total − reference when reference is 0.
Extended RelativeEnergyDrift(Extended total, Extended reference);

// |p − reference|, the length of the change of momentum.
Extended MomentumChange(const std::array<Extended, 3>& p, const std::array<Extended, 3>& reference);

}  // namespace orb
