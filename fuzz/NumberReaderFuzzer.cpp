// libFuzzer target: any bytes read as number text.
#include <cstddef>
#include <cstdint>

#include "testkit/FuzzProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orb::fuzz::AbortOnViolation("number_reader", orb::fuzz::CheckNumberReader({data, size}));
  return 0;
}
