#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "storage/ExtendedCodec.h"
#include "storage/SceneRecord.h"

namespace tgrv {

// Law parameter i's name (0..14 in record order), as files and outputs spell it.
std::string ParameterName(int i);

// The six per-taon quantities in record order, as every output of the tool
// names them: x y z (position), u v w (velocity).
extern const std::array<std::string, 6> kTaonValueNames;

// The other names a text may give them: those of earlier exports (X Y Z U V
// W) and the window's velocity labels (u(x) u(y) u(z)).
extern const std::array<std::vector<std::string>, 6> kTaonValueAliases;

// Whether `name` is value q's name or one of its aliases.
bool NamesTaonValue(std::string_view name, int q);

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

// Whether any of the four padding bytes is not zero.
bool HasPadding(const orb::SceneRecord& record);

// The padding bytes as 8 upper-case hex digits, in file order.
std::string PaddingText(const orb::SceneRecord& record);

// Stores the padding bytes of such a text (either case); false, storing
// nothing, unless it is exactly 8 hex digits.
bool StorePaddingText(orb::SceneRecord& record, std::string_view text);

// Whether slot k holds a taon: any non-zero presence byte counts.
inline bool IsPresent(const orb::SceneRecord& record, int k) { return record[PresenceOffset(k)] != 0; }

}  // namespace tgrv
