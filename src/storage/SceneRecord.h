#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "model/Global.h"

namespace orb {

inline constexpr std::size_t SceneRecordSize = 3824;

// Byte offsets of the fields of a scene record.
namespace record {
inline constexpr std::size_t Dt = 0;
inline constexpr std::size_t Parameters = 10;  // A1 .. F3, 10 bytes each
inline constexpr std::size_t X = 160;
inline constexpr std::size_t Y = 760;
inline constexpr std::size_t Z = 1360;
inline constexpr std::size_t U = 1960;
inline constexpr std::size_t V = 2560;
inline constexpr std::size_t W = 3160;
inline constexpr std::size_t Present = 3760;
inline constexpr std::size_t Padding = 3820;
}  // namespace record

using SceneRecord = std::array<std::uint8_t, SceneRecordSize>;

// Copies Dt, the parameters, presence flags, positions and velocities into a record.
SceneRecord PackScene(const Global& g);

// Copies a record into the state, with the next-step and plot arrays of
// all 60 slots set from it.
void UnpackScene(const SceneRecord& record, Global& g);

// The first SceneRecordSize bytes as a record; nothing when fewer are given.
std::optional<SceneRecord> RecordFromBytes(std::span<const std::uint8_t> bytes);

}  // namespace orb
