// libFuzzer target: any bytes as a scene record, unpacked and packed again.
#include <cstddef>
#include <cstdint>

#include "testkit/FuzzProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orb::fuzz::AbortOnViolation("scene_record", orb::fuzz::CheckSceneRecord({data, size}));
  return 0;
}
