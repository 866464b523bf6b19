#pragma once

#include <algorithm>

namespace orb::threads {

// The automatic thread count of a piece of work: the processors this
// process may use, capped so that every thread gets at least leastShareNs of
// the work (workNs in all), which is what it takes for a thread's share to
// outweigh what handing it over and taking it back costs. At least 1.
constexpr int ThreadsForWork(int allowedProcessors, long long workNs, long long leastShareNs) {
  const long long byWork = leastShareNs > 0 ? workNs / leastShareNs : allowedProcessors;
  return static_cast<int>(std::clamp<long long>(byWork, 1, std::max(1, allowedProcessors)));
}

}  // namespace orb::threads
