// Taking, putting back and comparing whole scene states.
#include "session/SceneSnapshot.h"

#include <utility>

namespace orb {

namespace {

// The arrays of Global and of the snapshot that are copied one to one.
using SnapshotArray = TaonArray<Extended> SceneSnapshot::*;
using GlobalArray = TaonArray<Extended> Global::*;
// Two pointers to members that name the matching array in both structs, so that copying either way
// and comparing can walk one table.
struct ArrayPair {
  SnapshotArray snapshot;
  GlobalArray global;
};
// A taon array added to both structs needs its pair here as well; without it, taking, restoring
// and SameScene would all pass over the array.
constexpr std::array<ArrayPair, 15> kArrays = {{
    {&SceneSnapshot::X, &Global::X},         {&SceneSnapshot::Y, &Global::Y},
    {&SceneSnapshot::Z, &Global::Z},         {&SceneSnapshot::U, &Global::U},
    {&SceneSnapshot::V, &Global::V},         {&SceneSnapshot::W, &Global::W},
    {&SceneSnapshot::XNext, &Global::XNext}, {&SceneSnapshot::YNext, &Global::YNext},
    {&SceneSnapshot::ZNext, &Global::ZNext}, {&SceneSnapshot::UNext, &Global::UNext},
    {&SceneSnapshot::VNext, &Global::VNext}, {&SceneSnapshot::WNext, &Global::WNext},
    {&SceneSnapshot::PlotX, &Global::PlotX}, {&SceneSnapshot::PlotY, &Global::PlotY},
    {&SceneSnapshot::PlotZ, &Global::PlotZ},
}};

// Bits are compared because the floating-point == calls a NaN unequal to itself and 0 equal to -0.
bool SameArrayBits(const TaonArray<Extended>& a, const TaonArray<Extended>& b) {
  for (std::size_t k = 0; k < a.size(); ++k)
    if (!SameBits(a[k], b[k])) return false;
  return true;
}

bool SameLaw(const LawSettings& a, const LawSettings& b) {
  return a.formula == b.formula && a.LeaveOutT1 == b.LeaveOutT1 && a.LeaveOutT2 == b.LeaveOutT2 &&
         a.LeaveOutT3 == b.LeaveOutT3 && a.mode == b.mode && a.Cool == b.Cool;
}

}  // namespace

// Leaves the snapshot's `fields` empty: the texts come from none of the arguments, so a caller
// that wants them recorded sets them on the result.
SceneSnapshot TakeSnapshot(const Global& g, const LawSettings& law, std::string memo) {
  SceneSnapshot s;
  s.SpiralMode = g.SpiralMode;
  s.StepCount = g.StepCount;
  s.SimulatedTime = g.SimulatedTime;
  s.SceneFileName = g.SceneFileName;
  s.StartEntry = g.StartEntry;
  s.TaonCount = g.TaonCount;
  s.TaonPresent = g.TaonPresent;
  for (const ArrayPair& a : kArrays) s.*a.snapshot = g.*a.global;
  s.Dt = g.Dt;
  // Each value is kept under its index in LawParameters, so RestoreSnapshot must walk the same
  // table in the same order.
  for (std::size_t i = 0; i < LawParameterCount; ++i) s.parameters[i] = g.*LawParameters[i].member;
  s.memo = std::move(memo);
  s.CommentChanged = g.CommentChanged;
  s.law = law;
  return s;
}

// Writes back what TakeSnapshot read from `g`, except CommentChanged; members of Global outside
// the snapshot, such as Stopped, keep their values.
void RestoreSnapshot(const SceneSnapshot& s, Global& g) {
  g.SpiralMode = s.SpiralMode;
  g.StepCount = s.StepCount;
  g.SimulatedTime = s.SimulatedTime;
  g.SceneFileName = s.SceneFileName;
  g.StartEntry = s.StartEntry;
  g.TaonCount = s.TaonCount;
  g.TaonPresent = s.TaonPresent;
  for (const ArrayPair& a : kArrays) g.*a.global = s.*a.snapshot;
  g.Dt = s.Dt;
  for (std::size_t i = 0; i < LawParameterCount; ++i) g.*LawParameters[i].member = s.parameters[i];
}

// The single values and names are checked first, so most of the array work is skipped when one of
// them differs. Slots without a taon are compared too: a changed velocity in an absent slot makes
// the scenes differ.
bool SameScene(const SceneSnapshot& a, const SceneSnapshot& b) {
  if (a.SpiralMode != b.SpiralMode || a.StepCount != b.StepCount || !SameBits(a.SimulatedTime, b.SimulatedTime) || a.SceneFileName != b.SceneFileName ||
      a.StartEntry != b.StartEntry || a.TaonCount != b.TaonCount || a.TaonPresent != b.TaonPresent ||
      !SameBits(a.Dt, b.Dt))
    return false;
  for (const ArrayPair& p : kArrays)
    if (!SameArrayBits(a.*p.snapshot, b.*p.snapshot)) return false;
  for (std::size_t i = 0; i < LawParameterCount; ++i)
    if (!SameBits(a.parameters[i], b.parameters[i])) return false;
  return true;
}

bool SameBits(const SceneSnapshot& a, const SceneSnapshot& b) {
  return SameScene(a, b) && a.fields == b.fields && SameLaw(a.law, b.law) && a.memo == b.memo &&
         a.CommentChanged == b.CommentChanged;
}

// Strings count by capacity, not length, because reserved memory is taken too. The sizeof part
// keeps the result above zero, which RunHistory::Begin needs when it divides its bound by it.
std::size_t SnapshotBytes(const SceneSnapshot& s) {
  std::size_t fields = s.fields.dt.capacity();
  for (const std::string& text : s.fields.parameters) fields += text.capacity();
  return sizeof(SceneSnapshot) + s.SceneFileName.capacity() + s.StartEntry.capacity() + s.memo.capacity() + fields;
}

}  // namespace orb
