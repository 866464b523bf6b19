// libFuzzer target: any 10-byte pattern decoded and written as number text.
#include <cstddef>
#include <cstdint>

#include "testkit/FuzzProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orb::fuzz::AbortOnViolation("number_writer", orb::fuzz::CheckNumberWriter({data, size}));
  return 0;
}
