// The worker pool: every worker called runs the job of the tag it finds, a
// worker that starts after its first call still runs it, and a pool stops
// cleanly whatever its workers are doing.

#include "dynamics/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace orb::detail {
namespace {

struct Calls {
  std::atomic<int> count{0};
  std::atomic<std::uint32_t> lastTag[8] = {};
};

void Record(void* context, int worker, std::uint32_t tag) {
  Calls& calls = *static_cast<Calls*>(context);
  calls.lastTag[worker].store(tag);
  calls.count.fetch_add(1);
}

// Waits, without timing anything, until `count` calls were made.
void AwaitCalls(const Calls& calls, int count) {
  while (calls.count.load() < count) std::this_thread::yield();
}

TEST(WorkerPool, WorkersRunTheJobOfTheirTag) {
  WorkerPool pool;
  pool.SetSize(4);
  ASSERT_EQ(pool.Size(), 4);
  Calls calls;
  int expected = 0;
  for (std::uint32_t tag = 1; tag <= 50; ++tag) {
    const int participants = 1 + static_cast<int>(tag % 4);  // 1 to 4, the caller included
    pool.Start(participants, Record, &calls, tag);
    expected += participants - 1;
    AwaitCalls(calls, expected);
    for (int w = 1; w < participants; ++w) EXPECT_EQ(calls.lastTag[w].load(), tag) << "worker " << w;
  }
  EXPECT_EQ(calls.count.load(), expected);
}

// Threads made by SetSize may get their first call before they run at all,
// and be stopped before they ever ran.
TEST(WorkerPool, FirstCallAndStopBeforeAWorkerRuns) {
  for (int round = 0; round < 50; ++round) {
    Calls calls;
    {
      WorkerPool pool;
      pool.SetSize(3);
      pool.Start(3, Record, &calls, 7);
      if (round % 2 == 0) AwaitCalls(calls, 2);
    }  // stopped here, every worker joined
    EXPECT_LE(calls.count.load(), 2);
  }
  WorkerPool pool;
  pool.SetSize(3);
  pool.SetSize(5);  // made again while the first workers may not have started
  Calls calls;
  pool.Start(5, Record, &calls, 1);
  AwaitCalls(calls, 4);
}

}  // namespace
}  // namespace orb::detail
