// What other programs keep busy, from the machine's processor times and this
// process's own.

#include "dynamics/OtherLoad.h"

#include <gtest/gtest.h>

namespace orb::detail {
namespace {

TEST(OtherLoad, ReadsTheBusyTicksOfTheMachine) {
  // user nice system idle iowait irq softirq steal guest guest_nice
  EXPECT_EQ(BusyTicksOfProcStat("cpu  100 2 30 5000 7 4 5 6 0 0\ncpu0 50 1 15 2500 3 2 2 3 0 0\n"), 147);
  EXPECT_EQ(BusyTicksOfProcStat("cpu 1 0 0 9 0 0 0 0"), 1);  // older kernels: eight fields, one space
  EXPECT_EQ(BusyTicksOfProcStat("cpu0 1 2 3 4 5 6 7 8\n"), std::nullopt);
  EXPECT_EQ(BusyTicksOfProcStat("cpu  1 2 3\n"), std::nullopt);
  EXPECT_EQ(BusyTicksOfProcStat(""), std::nullopt);
}

TEST(OtherLoad, ReadsTheThreadsRunningNow) {
  EXPECT_EQ(RunningOfProcStat("cpu  1 2 3 4 5 6 7 8\nctxt 99\nprocs_running 9\nprocs_blocked 0\n"), 9);
  EXPECT_EQ(RunningOfProcStat("cpu  1 2 3 4 5 6 7 8\nprocs_blocked 0\n"), std::nullopt);
}

TEST(OtherLoad, OthersAreTheMachinesBusyTimeLessThisProcesss) {
  OtherLoad load(100);  // 100 ticks a second
  constexpr std::int64_t Second = 1'000'000'000;
  EXPECT_EQ(load.Sample(10 * Second, 0, 1000), -1);  // the first sample only starts
  // One second: the machine busy for 8 processor-seconds, 3 of them this process's.
  EXPECT_EQ(load.Sample(11 * Second, 3 * Second, 1800), 5000);
  // Half a second in which only this process worked.
  EXPECT_EQ(load.Sample(11 * Second + Second / 2, 5 * Second, 2000), 0);
  // The machine's time unreadable: unknown, and the next sample starts again.
  EXPECT_EQ(load.Sample(12 * Second, 5 * Second, std::nullopt), -1);
  EXPECT_EQ(load.Sample(13 * Second, 5 * Second, 2500), -1);
  EXPECT_EQ(load.Sample(14 * Second, 5 * Second + Second / 4, 2650), 1250);
}

}  // namespace
}  // namespace orb::detail
