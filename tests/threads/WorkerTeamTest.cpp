// The worker team: every worker called runs its job once with its own number
// and the call's tag, WaitForJobs and the team's end wait for jobs in flight,
// and a team may change its size between calls.

#include "threads/WorkerTeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace orb::threads {
namespace {

struct Calls {
  std::atomic<int> count{0};
  std::atomic<int> perWorker[16] = {};
  std::atomic<std::uint32_t> lastTag[16] = {};
  std::atomic<bool> slow{false};
};

void Record(void* context, int worker, std::uint32_t tag) {
  Calls& calls = *static_cast<Calls*>(context);
  if (calls.slow.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  calls.lastTag[worker].store(tag);
  calls.perWorker[worker].fetch_add(1);
  calls.count.fetch_add(1);
}

TEST(WorkerTeam, EveryWorkerCalledRunsItsJobOnce) {
  WorkerTeam team;
  Calls calls;
  int expected = 0;
  for (std::uint32_t tag = 1; tag <= 60; ++tag) {
    team.SetSize(tag <= 30 ? 4 : 6);
    const int participants = 1 + static_cast<int>(tag % team.Size());  // 1 .. Size, the caller included
    team.Start(participants, Record, &calls, tag);
    expected += participants - 1;
    team.WaitForJobs();
    ASSERT_EQ(calls.count.load(), expected) << "tag " << tag;
    for (int w = 1; w < participants; ++w) EXPECT_EQ(calls.lastTag[w].load(), tag) << "worker " << w;
  }
  EXPECT_EQ(calls.perWorker[0].load(), 0);  // worker 0 is the caller's own thread
  team.Start(9, Record, &calls, 99);        // more than the team: as many as it has
  team.WaitForJobs();
  EXPECT_EQ(calls.count.load(), expected + team.Size() - 1);
}

// Jobs still running when the team is resized or ends are waited for, so
// their context may go right after.
TEST(WorkerTeam, ResizeAndEndWaitForJobsInFlight) {
  Calls calls;
  calls.slow = true;
  {
    WorkerTeam team;
    team.SetSize(3);
    team.Start(3, Record, &calls, 1);
    team.SetSize(5);
    EXPECT_EQ(calls.count.load(), 2);
    team.Start(5, Record, &calls, 2);
  }
  EXPECT_EQ(calls.count.load(), 6);
}

}  // namespace
}  // namespace orb::threads
