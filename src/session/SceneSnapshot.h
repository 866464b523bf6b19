#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "model/Global.h"
#include "model/LawParameters.h"
#include "model/LawSettings.h"

namespace orb {

// The texts of the time step's field and the fifteen parameter fields, in
// the order of LawParameters. They need not show the values: start-up leaves
// the scene's time step in its field while a run uses another, and the
// reload refreshes no field.
struct FieldTexts {
  std::string dt;
  std::array<std::string, LawParameterCount> parameters;
  bool operator==(const FieldTexts&) const = default;
};

// Everything a change of the scene can touch, taken whole so that putting it
// back gives the scene again bit for bit: the taons with their next-step and
// plot arrays, the time step, the parameters, the step counter, whether the
// figure is shown, the scene name with the start file's entry, and what the
// parameter fields showed. Beside the scene it records the commentary memo's
// text and the law settings the window's controls held, which putting the
// scene back leaves as the user set them: the memo has its own undo, and
// the settings in force at a run's step can be shown and applied on request.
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
  FieldTexts fields;
  std::string memo;
  Flag CommentChanged = 0;
  LawSettings law;
};

// The scene part of `g` with the memo's text and the law settings in force.
SceneSnapshot TakeSnapshot(const Global& g, const LawSettings& law, std::string memo);

// Puts the snapshot's scene part back into `g`. The memo with its change
// mark and the law settings stay as they stand; the field texts are the
// front end's to show.
void RestoreSnapshot(const SceneSnapshot& s, Global& g);

// True when the two hold the same bits in every field.
bool SameBits(const SceneSnapshot& a, const SceneSnapshot& b);

// True when the two differ only in what is recorded beside the scene: the
// memo's text and its change mark (the memo has its own undo), what the
// fields showed (a field's text is no value) and the law settings (putting
// a scene back leaves the controls as they are). Such a pair is no change
// of the scene.
bool SameScene(const SceneSnapshot& a, const SceneSnapshot& b);

// The memory one snapshot takes, its strings' contents included.
std::size_t SnapshotBytes(const SceneSnapshot& s);

}  // namespace orb
