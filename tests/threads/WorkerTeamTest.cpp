// The worker team: every worker called runs its job once with its own number
// and the call's tag, also when Starts follow each other with workers still
// lingering from the last; WaitForJobs and the team's end wait for jobs in
// flight, and a team may change its size between calls.

#include "threads/WorkerTeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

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
  Calls calls;
  WorkerTeam team(Record, &calls);
  int expected = 0;
  for (std::uint32_t tag = 1; tag <= 60; ++tag) {
    team.SetSize(tag <= 30 ? 4 : 6);
    const int participants = 1 + static_cast<int>(tag % team.Size());  // 1 .. Size, the caller included
    team.Start(participants, tag);
    expected += participants - 1;
    team.WaitForJobs();
    ASSERT_EQ(calls.count.load(), expected) << "tag " << tag;
    for (int w = 1; w < participants; ++w) EXPECT_EQ(calls.lastTag[w].load(), tag) << "worker " << w;
  }
  EXPECT_EQ(calls.perWorker[0].load(), 0);  // worker 0 is the caller's own thread
  team.Start(9, 99);                        // more than the team: as many as it has
  team.WaitForJobs();
  EXPECT_EQ(calls.count.load(), expected + team.Size() - 1);
}

// Jobs still running when the team is resized or ends are waited for, so
// their context may go right after.
TEST(WorkerTeam, ResizeAndEndWaitForJobsInFlight) {
  Calls calls;
  calls.slow = true;
  {
    WorkerTeam team(Record, &calls);
    team.SetSize(3);
    team.Start(3, 1);
    team.SetSize(5);
    EXPECT_EQ(calls.count.load(), 2);
    team.Start(5, 2);
  }
  EXPECT_EQ(calls.count.load(), 6);
}

// Starts in quick succession, as a run's steps: workers lingering from one
// Start take the next one's numbers, and no number runs twice for one tag or
// outside 1 .. participants - 1. A worker may come too late for a tag (the
// owner's bookkeeping finds its work done without it), so only the last
// Start, waited for, must have run every number.
struct Taken {
  std::mutex mutex;
  std::set<std::pair<std::uint32_t, int>> calls;
  bool twice = false;
  int participants[400] = {};
  bool outside = false;
};

void Take(void* context, int worker, std::uint32_t tag) {
  Taken& taken = *static_cast<Taken*>(context);
  const std::lock_guard<std::mutex> lock(taken.mutex);
  if (worker < 1 || worker >= taken.participants[tag]) taken.outside = true;
  if (!taken.calls.emplace(tag, worker).second) taken.twice = true;
}

TEST(WorkerTeam, StartsInQuickSuccessionHandEachNumberOutOnce) {
  Taken taken;
  WorkerTeam team(Take, &taken);
  team.SetSize(6);
  for (std::uint32_t tag = 1; tag < 400; ++tag) {
    taken.participants[tag] = 2 + static_cast<int>(tag % 5);  // 2 .. 6
    team.Start(taken.participants[tag], tag);
    if (tag % 50 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));  // lingering ends
  }
  team.WaitForJobs();
  const std::lock_guard<std::mutex> lock(taken.mutex);
  EXPECT_FALSE(taken.twice);
  EXPECT_FALSE(taken.outside);
  for (int w = 1; w < taken.participants[399]; ++w) EXPECT_EQ(taken.calls.count({399, w}), 1u) << "worker " << w;
}

}  // namespace
}  // namespace orb::threads
