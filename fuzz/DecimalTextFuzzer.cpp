// libFuzzer target: tgrv's decimal number text, read as a text and written from the first 10 bytes.
#include <cstddef>
#include <cstdint>

#include "testkit/SceneTextProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orb::fuzz::AbortOnViolation("decimal_text", orb::fuzz::CheckDecimalText({data, size}));
  return 0;
}
