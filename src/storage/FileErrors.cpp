#include "storage/FileErrors.h"

#include <cstring>

namespace orb::detail {

namespace {

// The path as a message shows it: a NUL byte would end the text a message
// box shows, so it is written out.
std::string PathInMessage(const std::string& path) {
  std::string shown;
  shown.reserve(path.size());
  for (const char c : path) {
    if (c == '\0') {
      shown += "\\0";
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

IoResult Failure(IoResult::Kind kind, const std::string& what, const std::string& path, std::string_view reason) {
  IoResult result;
  result.kind = kind;
  result.error = what + " '" + PathInMessage(path) + "': " + std::string(reason);
  return result;
}

IoResult Failure(IoResult::Kind kind, const std::string& what, const std::string& path, int error) {
  return Failure(kind, what, path, std::string_view(std::strerror(error)));
}

}  // namespace orb::detail
