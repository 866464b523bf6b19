#include "FileErrors.h"

#include <cstring>
#include <string>

namespace orb::python {

namespace {

// The library's messages read "<what> '<path>': <reason>", the reason being
// strerror(errno) for system failures.
std::string ReasonOf(const std::string& message) {
  const std::size_t end = message.rfind("': ");
  return end == std::string::npos ? std::string() : message.substr(end + 3);
}

int ErrnoOfReason(const std::string& reason) {
  if (reason.empty()) return 0;
  for (int e = 1; e < 4096; ++e) {
    if (reason == std::strerror(e)) return e;
  }
  return 0;
}

}  // namespace

py::tuple FileFailure(const IoResult& result) {
  const std::string reason = ReasonOf(result.error);
  return py::make_tuple(ErrnoOfReason(reason), reason, result.error);
}

}  // namespace orb::python
