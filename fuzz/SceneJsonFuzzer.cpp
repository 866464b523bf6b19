// libFuzzer target: tgrv's JSON scene reader; whatever it accepts exports back to the same bytes.
#include <cstddef>
#include <cstdint>

#include "testkit/SceneTextProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orb::fuzz::AbortOnViolation("scene_json", orb::fuzz::CheckSceneJson({data, size}));
  return 0;
}
