#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/Extended.h"
#include "model/ExtendedBits.h"

namespace orb {

// Number of taon slots; arrays are indexed 1..MaxTaons (element 0 is unused).
inline constexpr int MaxTaons = 60;

template <class T>
using TaonArray = std::array<T, MaxTaons + 1>;

// A one-byte flag: stored as 0 or 1, any non-zero value counts as true.
using Flag = std::uint8_t;

// The whole program state. Value-initialised it holds the load values:
// numbers 0, flags false, strings empty, every slot absent.
struct Global {
  // Run control and names.
  Flag Stopped = 0;
  Flag SpiralMode = 0;
  std::int32_t StepCount = 0;
  // The simulated time: the sum of the time steps (Dt) of the steps counted
  // since StepCount was last set to 0; the status line shows it.
  Extended SimulatedTime = 0;
  std::string SceneFileName;
  std::string StartEntry;

  // Taon state.
  std::int32_t TaonCount = 0;
  TaonArray<Flag> TaonPresent{};
  TaonArray<Extended> X{}, Y{}, Z{};
  TaonArray<Extended> U{}, V{}, W{};
  TaonArray<Extended> XNext{}, YNext{}, ZNext{};
  TaonArray<Extended> UNext{}, VNext{}, WNext{};

  // Law and step parameters, always in this order.
  Extended Dt = 0;
  Extended A1 = 0, B1 = 0, C1 = 0, D1 = 0, F1 = 0;
  Extended A2 = 0, B2 = 0, C2 = 0, D2 = 0, F2 = 0;
  Extended A3 = 0, B3 = 0, C3 = 0, D3 = 0, F3 = 0;

  // Drawing companions.
  TaonArray<Extended> PlotX{}, PlotY{}, PlotZ{};
  TaonArray<Extended> RotX{}, RotY{}, RotZ{};
  TaonArray<std::int32_t> ScreenX{}, ScreenY{};
  // Whether the last projection of point k gave a drawable pixel
  // (a non-finite position has none and is not drawn).
  TaonArray<Flag> ScreenValid{};

  // View state.
  Extended Scale = 0;
  Extended PanX = 0, PanY = 0;
  std::int32_t CenterX = 0, CenterY = 0;
  Extended SpinTheta = 0, SpinPsi = 0, SpinPhi = 0;
  Extended ViewTheta = 0, ViewPsi = 0, ViewPhi = 0;
  Extended RotMatrix[3][3] = {};  // RotMatrix[r-1][c-1] is R(r,c)
  std::int32_t FigureKind = 0;

  // State of the main window shared with the other parts.
  Flag ShowTime = 0;
  Flag ShowNumbers = 0;
  Flag ListVelocities = 0;
  Flag SpinOn = 0;
  Flag CommentChanged = 0;
  Extended PanStep = 0;
  Extended ZoomStep = 0;
  Extended AngleStep = 0;
  std::int32_t MouseDownX = 0, MouseDownY = 0;
  std::int32_t RightDownX = 0, RightDownY = 0;
};

// The five law parameters of one group.
struct GroupParameters {
  Extended A, B, C, D, F;
};

// True when two groups hold the same 80-bit patterns of all five parameters.
inline bool SameBits(const GroupParameters& a, const GroupParameters& b) {
  return SameBits(a.A, b.A) && SameBits(a.B, b.B) && SameBits(a.C, b.C) && SameBits(a.D, b.D) &&
         SameBits(a.F, b.F);
}

// Group of taon k (1, 2 or 3) among n slots: 1..n-30, n-29..n-10, the rest.
constexpr int GroupOf(int k, int n) {
  if (k <= n - 30) return 1;
  if (k <= n - 10) return 2;
  return 3;
}

// True when taon number k is odd.
constexpr bool IsOdd(int k) { return (k & 1) != 0; }

// The parameters of group g (1..3) as they stand in the state.
GroupParameters ParametersOfGroup(const Global& g, int group);

// Sets the parameters of group g (1..3).
void SetParametersOfGroup(Global& g, int group, const GroupParameters& p);

// Brings slot k's companions in line with its current values: the next-step
// arrays take the position and velocity, the plot arrays the position.
void AlignCompanions(Global& g, int k);

// The start-up values that need no window: everything of the creation order
// except the screen centre, the start file and the first scene. Call
// ApplyStartDefaults before reading the start file and ApplyFinalDefaults after.
void ApplyStartDefaults(Global& g);
void ApplyFinalDefaults(Global& g);

// The state the window holds once a scene is open, before the scene's values
// are read into it: the start-up values, no figure shown, no run going. What
// tgrv and the Python module load a scene into, and what the sample scenes
// are built on.
Global OpenedSceneState();

}  // namespace orb
