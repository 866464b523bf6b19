// libFuzzer target: tgrv's CSV scene reader; whatever it accepts exports back to the same bytes.
#include <cstddef>
#include <cstdint>

#include "testkit/SceneTextProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orb::fuzz::AbortOnViolation("scene_csv", orb::fuzz::CheckSceneCsv({data, size}));
  return 0;
}
