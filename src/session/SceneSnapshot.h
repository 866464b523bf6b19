#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "model/Global.h"
#include "model/LawParameters.h"
#include "model/LawSettings.h"

namespace orb {

// Everything a change of the scene can touch, taken whole so that putting it
// back gives the scene again bit for bit: the taons with their next-step and
// plot arrays, the time step, the parameters, the step counter, whether the
// figure is shown, the scene name with the start file's entry, the
// commentary memo's text and the law settings the window's controls hold.
// The view (rotation, zoom, pan) is not part of it.
struct SceneSnapshot {
  Flag SpiralMode = 0;
  std::int32_t StepCount = 0;
  Extended SimulatedTime = 0;
  std::string SceneFileName;
  std::string StartEntry;
  std::int32_t TaonCount = 0;
  TaonArray<Flag> TaonPresent{};
  TaonArray<Extended> X{}, Y{}, Z{}, U{}, V{}, W{};
  TaonArray<Extended> XNext{}, YNext{}, ZNext{}, UNext{}, VNext{}, WNext{};
  TaonArray<Extended> PlotX{}, PlotY{}, PlotZ{};
  Extended Dt = 0;
  std::array<Extended, LawParameterCount> parameters{};
  std::string memo;
  Flag CommentChanged = 0;
  LawSettings law;
};

// The scene part of `g` with the memo's text and the law settings in force.
SceneSnapshot TakeSnapshot(const Global& g, const LawSettings& law, std::string memo);

// Puts the snapshot's scene part back into `g`; the memo and the law
// settings are the front end's to put back into its controls.
void RestoreSnapshot(const SceneSnapshot& s, Global& g);

// True when the two hold the same bits in every field.
bool SameBits(const SceneSnapshot& a, const SceneSnapshot& b);

// True when the two differ only in the memo's text and its change mark:
// the memo has its own undo, so such a pair is no change of the scene.
bool SameScene(const SceneSnapshot& a, const SceneSnapshot& b);

// The memory one snapshot takes, its strings' contents included.
std::size_t SnapshotBytes(const SceneSnapshot& s);

}  // namespace orb
