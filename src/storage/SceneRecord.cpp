/*
 * Converts between the program state and the fixed byte layout of a scene record. Packing and
 * unpacking walk the same offsets in the same order, so a change to one needs the same change in
 * the other. Numbers pass through the 10-byte codec, while presence takes one byte per slot.
 */
#include "storage/SceneRecord.h"

#include <algorithm>

#include "model/LawParameters.h"
#include "storage/ExtendedCodec.h"

namespace orb {

namespace {

constexpr std::size_t ExtendedSize = 10;

// These tie the offsets to the array sizes: 3160 + 60 * 10 = 3760, 3760 + 60 = 3820 and 3820 + 4 =
// 3824. A changed MaxTaons stops the build instead of letting fields overlap.
static_assert(record::Padding + 4 == SceneRecordSize);
static_assert(record::Present + MaxTaons == record::Padding);
static_assert(record::W + MaxTaons * ExtendedSize == record::Present);

void Put(SceneRecord& record, std::size_t offset, Extended value) {
  const ExtendedBytes bytes = EncodeExtended(value);
  std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

Extended Get(const SceneRecord& record, std::size_t offset) { return DecodeExtended(record.data() + offset); }

// Offset of element k (1..60) of the taon array stored at base.
constexpr std::size_t Element(std::size_t base, int k) { return base + static_cast<std::size_t>(k - 1) * ExtendedSize; }

}  // namespace

SceneRecord PackScene(const Global& g) {
  SceneRecord record{};  // the padding stays zero
  Put(record, record::Dt, g.Dt);
  // The order of LawParameters is the order in the file, so reordering it changes the format. From
  // offset 10 up to X at 160 there is room for 15 values.
  for (std::size_t i = 0; i < LawParameters.size(); ++i)
    Put(record, record::Parameters + i * ExtendedSize, g.*LawParameters[i].member);
  // State arrays are indexed from 1 and the record from 0: slot 2 has its flag at 3761 and its X
  // at 170.
  for (int k = 1; k <= MaxTaons; ++k) {
    record[record::Present + static_cast<std::size_t>(k - 1)] = g.TaonPresent[k] != 0 ? 1 : 0;
    Put(record, Element(record::X, k), g.X[k]);
    Put(record, Element(record::Y, k), g.Y[k]);
    Put(record, Element(record::Z, k), g.Z[k]);
    Put(record, Element(record::U, k), g.U[k]);
    Put(record, Element(record::V, k), g.V[k]);
    Put(record, Element(record::W, k), g.W[k]);
  }
  return record;
}

void UnpackScene(const SceneRecord& record, Global& g) {
  g.Dt = Get(record, record::Dt);
  for (std::size_t i = 0; i < LawParameters.size(); ++i)
    g.*LawParameters[i].member = Get(record, record::Parameters + i * ExtendedSize);
  for (int k = 1; k <= MaxTaons; ++k) {
    // Any non-zero byte means present; the state holds only 0 and 1.
    g.TaonPresent[k] = record[record::Present + static_cast<std::size_t>(k - 1)] != 0 ? 1 : 0;
    g.X[k] = Get(record, Element(record::X, k));
    g.Y[k] = Get(record, Element(record::Y, k));
    g.Z[k] = Get(record, Element(record::Z, k));
    g.U[k] = Get(record, Element(record::U, k));
    g.V[k] = Get(record, Element(record::V, k));
    g.W[k] = Get(record, Element(record::W, k));
    // Comes after the slot's fields are loaded, because the next-step and plot arrays are set from
    // them.
    AlignCompanions(g, k);
  }
}

std::optional<SceneRecord> RecordFromBytes(std::span<const std::uint8_t> bytes) {
  // Checked first because copy_n takes the full record length regardless of the span; surplus
  // bytes are dropped.
  if (bytes.size() < SceneRecordSize) return std::nullopt;
  SceneRecord record;
  std::copy_n(bytes.begin(), SceneRecordSize, record.begin());
  return record;
}

}  // namespace orb
