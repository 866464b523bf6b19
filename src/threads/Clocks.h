#pragma once

#include <time.h>

#include <cstdint>

namespace orb::threads {

// The steady clock in nanoseconds, an integer: it is read inside a step,
// whose floating-point flags are the law's.
inline std::int64_t SteadyNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace orb::threads
