#pragma once

#include <time.h>

#include <cstdint>

// The clocks the engine reads, in nanoseconds: integers only, since they are
// read inside a step, whose floating-point flags are the law's.
namespace orb::threads {

inline std::int64_t ClockNs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Wall-clock time that only goes forward (the steady clock).
inline std::int64_t SteadyNs() { return ClockNs(CLOCK_MONOTONIC); }

// The calling thread's processor time. Each thread reads its own clock: the
// kernel brings only the calling thread's time up to date, so the clock of
// the whole process lags by up to a tick for every other thread running.
inline std::int64_t ThreadCpuNs() { return ClockNs(CLOCK_THREAD_CPUTIME_ID); }

// The processor time of the whole process.
inline std::int64_t ProcessCpuNs() { return ClockNs(CLOCK_PROCESS_CPUTIME_ID); }

}  // namespace orb::threads
