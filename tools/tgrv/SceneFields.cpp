/*
 * Links the names and indexes of a scene's quantities to byte offsets in the fixed-size record,
 * and moves ten-byte values and padding bytes in and out. A caller gets an offset from one of the
 * offset functions and passes it to BytesAt, StoreBytes or ValueAt. Indexes and offsets are not
 * checked, so a caller must keep k within 1..60 and q within 0..5. StorePaddingText does check its
 * text, since that comes from outside.
 */
#include "SceneFields.h"

#include <algorithm>

#include "model/LawParameters.h"

namespace tgrv {

std::string ParameterName(int i) { return std::string(orb::LawParameters[static_cast<std::size_t>(i)].name); }

const std::array<std::string, 6> kTaonValueNames = {"x", "y", "z", "u", "v", "w"};

const std::array<std::vector<std::string>, 6> kTaonValueAliases = {{
    {"X"}, {"Y"}, {"Z"}, {"U", "u(x)"}, {"V", "u(y)"}, {"W", "u(z)"}}};

// The match depends on case and on the column: "u(x)" is accepted for q = 3 and for no other q.
bool NamesTaonValue(std::string_view name, int q) {
  const auto index = static_cast<std::size_t>(q);
  if (name == kTaonValueNames[index]) return true;
  return std::find(kTaonValueAliases[index].begin(), kTaonValueAliases[index].end(), name) !=
         kTaonValueAliases[index].end();
}

// The record keeps one array per quantity, not one block per taon. For k = 3 and q = 1 the offset
// is that of the Y array plus 10 * 2 = 20 bytes.
std::size_t TaonValueOffset(int k, int q) {
  static constexpr std::array<std::size_t, 6> kArrays = {orb::record::X, orb::record::Y, orb::record::Z,
                                                          orb::record::U, orb::record::V, orb::record::W};
  return kArrays[static_cast<std::size_t>(q)] + 10 * static_cast<std::size_t>(k - 1);
}

orb::ExtendedBytes BytesAt(const orb::SceneRecord& record, std::size_t offset) {
  orb::ExtendedBytes bytes{};
  std::copy_n(record.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), bytes.begin());
  return bytes;
}

void StoreBytes(orb::SceneRecord& record, std::size_t offset, const orb::ExtendedBytes& bytes) {
  std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

orb::Extended ValueAt(const orb::SceneRecord& record, std::size_t offset) {
  return orb::DecodeExtended(record.data() + offset);
}

bool HasPadding(const orb::SceneRecord& record) {
  // The padding is the tail of the record, so the search runs to its end.
  return std::any_of(record.begin() + orb::record::Padding, record.end(), [](std::uint8_t b) { return b != 0; });
}

std::string PaddingText(const orb::SceneRecord& record) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = orb::record::Padding; i < record.size(); ++i) {
    // The high half of the byte comes first, so 0x0A is written as "0A".
    text.push_back(kDigits[record[i] >> 4]);
    text.push_back(kDigits[record[i] & 0x0F]);
  }
  return text;
}

// The digits are decoded into a separate array and copied at the end, so a bad digit anywhere
// leaves the record as it was.
bool StorePaddingText(orb::SceneRecord& record, std::string_view text) {
  constexpr std::size_t kPaddingSize = orb::SceneRecordSize - orb::record::Padding;
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (text.size() != 2 * kPaddingSize) return false;
  std::array<std::uint8_t, kPaddingSize> bytes{};
  for (std::size_t i = 0; i < kPaddingSize; ++i) {
    const int high = digit(text[2 * i]), low = digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // Two digits make one byte, as "1f" gives 1 * 16 + 15 = 31.
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  std::copy(bytes.begin(), bytes.end(), record.begin() + orb::record::Padding);
  return true;
}

}  // namespace tgrv
