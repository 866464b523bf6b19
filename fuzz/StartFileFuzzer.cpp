// libFuzzer target: any bytes as start file content.
#include <cstddef>
#include <cstdint>

#include "testkit/FuzzProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orb::fuzz::AbortOnViolation("start_file", orb::fuzz::CheckStartFile({data, size}));
  return 0;
}
