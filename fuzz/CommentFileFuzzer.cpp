// libFuzzer target: any bytes as commentary file content, read and written again.
#include <cstddef>
#include <cstdint>

#include "testkit/FuzzProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orb::fuzz::AbortOnViolation("comment_file", orb::fuzz::CheckCommentFile({data, size}));
  return 0;
}
