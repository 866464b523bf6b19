#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "storage/ExtendedCodec.h"
#include "storage/SceneRecord.h"

namespace tgrv {

// The fifteen parameter names in record order: A1, B1, C1, D1, F1, A2 ... F3.
extern const std::array<std::string, 15> kParameterNames;

// The six per-taon quantities in record order, as the text formats name them.
extern const std::array<std::string, 6> kTaonValueNames;  // X Y Z U V W

// The same six as the window labels them: X Y Z u(x) u(y) u(z).
extern const std::array<std::string, 6> kTaonValueLabels;

// Record offsets of the time step, parameter i (0..14) and value q (0..5) of taon k (1..60).
constexpr std::size_t DtOffset() { return orb::record::Dt; }
constexpr std::size_t ParameterOffset(int i) { return orb::record::Parameters + 10 * static_cast<std::size_t>(i); }
std::size_t TaonValueOffset(int k, int q);
constexpr std::size_t PresenceOffset(int k) { return orb::record::Present + static_cast<std::size_t>(k - 1); }

// The ten bytes at an offset of a record.
orb::ExtendedBytes BytesAt(const orb::SceneRecord& record, std::size_t offset);

// Stores ten bytes at an offset of a record.
void StoreBytes(orb::SceneRecord& record, std::size_t offset, const orb::ExtendedBytes& bytes);

// The value stored at an offset of a record.
orb::Extended ValueAt(const orb::SceneRecord& record, std::size_t offset);

// Whether slot k holds a taon: any non-zero presence byte counts.
inline bool IsPresent(const orb::SceneRecord& record, int k) { return record[PresenceOffset(k)] != 0; }

}  // namespace tgrv
