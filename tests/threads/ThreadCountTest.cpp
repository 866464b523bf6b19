// The automatic count: every processor allowed, fewer where the work gives
// a thread less than its least share, and never none.

#include "threads/ThreadCount.h"

#include <gtest/gtest.h>

namespace orb::threads {
namespace {

TEST(ThreadCount, ProcessorsCappedByTheWork) {
  const struct {
    int processors;
    long long workNs, leastShareNs;
    int threads;
  } table[] = {
      {15, 300'000, 20'000, 15},  // the sixty-taon scene under "E": every processor
      {15, 150'000, 20'000, 7},   // half the work: a share of at least 20 us each
      {4, 300'000, 20'000, 4},    // an affinity mask or quota of four
      {15, 19'999, 20'000, 1},    // less than one share: one thread
      {15, 0, 20'000, 1},         // no pairs
      {0, 300'000, 20'000, 1},    // no processor read: still one
      {16, 1'000'000, 0, 16},     // no least share: every processor
  };
  for (const auto& row : table)
    EXPECT_EQ(ThreadsForWork(row.processors, row.workNs, row.leastShareNs), row.threads)
        << row.processors << " processors, " << row.workNs << " ns";
}

}  // namespace
}  // namespace orb::threads
