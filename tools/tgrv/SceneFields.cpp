#include "SceneFields.h"

#include <algorithm>

namespace tgrv {

const std::array<std::string, 15> kParameterNames = {
    "A1", "B1", "C1", "D1", "F1", "A2", "B2", "C2", "D2", "F2", "A3", "B3", "C3", "D3", "F3"};

const std::array<std::string, 6> kTaonValueNames = {"X", "Y", "Z", "U", "V", "W"};

const std::array<std::string, 6> kTaonValueLabels = {"X", "Y", "Z", "u(x)", "u(y)", "u(z)"};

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

}  // namespace tgrv
