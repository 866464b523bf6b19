// The automatic thread count on made-up machines: it finds the fastest
// count, backs off when more threads get slower, tries more again later, and
// costs little once settled.

#include "dynamics/ThreadPolicy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

namespace orb::detail {
namespace {

// Pass time in nanoseconds on n threads.
using Machine = std::function<std::int64_t(int n)>;

// Work W shared among n threads, each thread costing c more: fastest at
// sqrt(W / c) threads.
Machine SharedWork(double work, double perThread) {
  return [=](int n) { return static_cast<std::int64_t>(work / n + perThread * n); };
}

// Makes `passes` passes on m; returns how many ran on a count other than the
// one the policy had settled on.
int MakePasses(ThreadPolicy& policy, const Machine& m, int passes, int cap = 15, int start = 10) {
  int off = 0;
  for (int i = 0; i < passes; ++i) {
    const int n = policy.Choose(cap, 1, start);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, cap);
    off += n != policy.Settled();
    // Every thread is busy for the whole pass.
    policy.Record(n, m(n), policy.WantsProcessorTime() ? n * m(n) : -1);
  }
  return off;
}

// The fastest count, or one within the margin a trial asks of more threads.
TEST(ThreadPolicy, FindsTheFastestCount) {
  const struct {
    double work, perThread;
    int best;
  } machines[] = {{300'000, 300'000.0 / 64, 8}, {300'000, 300'000.0 / 16, 4}, {3'000'000, 3'000'000.0 / 225, 15},
                  {300'000, 300'000.0, 1}};
  for (const auto& m : machines) {
    const Machine machine = SharedWork(m.work, m.perThread);
    for (int start : {1, 6, 15}) {
      ThreadPolicy policy;
      MakePasses(policy, machine, 3000, 15, start);
      EXPECT_LE(machine(policy.Settled()), machine(m.best) * 105 / 100)
          << "best " << m.best << ", start " << start << ", settled on " << policy.Settled();
    }
  }
}

// A search that moves goes on the same way without measuring the way back
// at each count, and a trial against one thread that keeps the count holds
// up the search no more than one that moved: both searches end within the
// passes of a half-second run of a large scene on a busy machine (476 and
// 194 passes here; measuring the way back made them 1988 and 572, and the
// gap of a settled count after that trial, 482 on the shared machine).
TEST(ThreadPolicy, ClimbsQuickly) {
  const Machine machine = SharedWork(3'000'000, 3'000'000.0 / 225);
  const struct {
    bool shared;
    int start, passes, reached;
  } searches[] = {{false, 1, 600, 11}, {true, 4, 300, 8}};
  for (const auto& s : searches) {
    ThreadPolicy policy;
    policy.SetShared(s.shared);
    int passes = 0;
    while (passes < 10 * s.passes && policy.Settled() != s.reached) {
      const int n = policy.Choose(15, 1, s.start);
      policy.Record(n, machine(n), policy.WantsProcessorTime() ? n * machine(n) : -1);
      ++passes;
    }
    EXPECT_LE(passes, s.passes) << (s.shared ? "shared" : "quiet") << ", at " << policy.Settled() << " after " << passes;
  }
}

TEST(ThreadPolicy, BacksOffWhenSlowerAndTriesMoreLater) {
  ThreadPolicy policy;
  const Machine quiet = SharedWork(300'000, 300'000.0 / 64);
  MakePasses(policy, quiet, 2000, 15, 8);
  ASSERT_EQ(policy.Settled(), 8);
  // Another program takes most cores: every thread beyond one makes a pass
  // wait longer for one that lost its core.
  const Machine busy = [&](int n) { return quiet(1) * (100 + 40 * (n - 1)) / 100; };
  MakePasses(policy, busy, 3000);
  EXPECT_EQ(policy.Settled(), 1);
  // It leaves again: the policy finds its way back up.
  MakePasses(policy, quiet, 3 * ThreadPolicy::LongestWait + 2000);
  EXPECT_LE(quiet(policy.Settled()), quiet(8) * 105 / 100) << policy.Settled();
}

TEST(ThreadPolicy, PrefersFewerThreadsWhenNoFaster) {
  ThreadPolicy policy;
  MakePasses(policy, [](int) { return 100'000; }, 3000, 15, 12);
  EXPECT_EQ(policy.Settled(), 1);
}

// On a machine whose passes swing by a fifth either way (other programs,
// the host), a count a little slower than the settled one is seldom taken on
// a trial that happened to catch the settled count's slow passes.
TEST(ThreadPolicy, NoisyPassesDoNotMoveTheCount) {
  const Machine steady = SharedWork(3'000'000, 3'000'000.0 / 225);  // 15 threads 5 % faster than 11
  std::minstd_rand draws;  // the standard's own sequence: the same runs everywhere
  const Machine noisy = [&](int n) { return steady(n) * (80 + static_cast<std::int64_t>(draws() % 41)) / 100; };
  int stayed = 0;
  for (int run = 0; run < 40; ++run) {
    ThreadPolicy policy;
    MakePasses(policy, noisy, 3000, 15, 15);
    stayed += policy.Settled() == 15;
  }
  // Most runs stay (37 of these; with no regard to the spread, 12).
  EXPECT_GE(stayed, 28) << "of 40";
}

TEST(ThreadPolicy, TrialsCostLittleOnceSettled) {
  ThreadPolicy policy;
  const Machine quiet = SharedWork(300'000, 300'000.0 / 64);
  MakePasses(policy, quiet, 3000, 15, 8);
  const int passes = 20 * ThreadPolicy::LongestWait;
  EXPECT_LT(MakePasses(policy, quiet, passes), passes / 50);
  EXPECT_LE(policy.Changes(), 10);
}

TEST(ThreadPolicy, NewWorkOrCapStartsAfresh) {
  ThreadPolicy policy;
  MakePasses(policy, SharedWork(300'000, 300'000.0 / 64), 2000, 15, 8);
  ASSERT_EQ(policy.Settled(), 8);
  EXPECT_EQ(policy.Choose(15, 2, 3), 3);  // other work, started at its guess
  EXPECT_EQ(policy.Choose(2, 2, 3), 2);   // a smaller cap
  EXPECT_EQ(policy.Choose(1, 2, 3), 1);
}

// While other programs want processors, the fastest count that spends at
// most 1.5 times one thread's processor time per pass wins over the fastest
// (here every thread is busy for the whole pass, W + c n^2: 4 threads spend
// 1.23 times as much as one and 6 threads 1.54 on the first machine, 8
// threads 1.28 and 11 threads 1.53 on the second); once the machine is quiet
// again, the fastest.
TEST(ThreadPolicy, SparesProcessorsOnASharedMachine) {
  const struct {
    double work, perThread;
    int fastest, sparing;
  } machines[] = {{300'000, 300'000.0 / 64, 8, 4}, {3'000'000, 3'000'000.0 / 225, 15, 8}};
  for (const auto& m : machines) {
    const Machine machine = SharedWork(m.work, m.perThread);
    ThreadPolicy policy;
    MakePasses(policy, machine, 3000, 15, 10);
    ASSERT_LE(machine(policy.Settled()), machine(m.fastest) * 105 / 100) << policy.Settled();
    policy.SetShared(true);
    MakePasses(policy, machine, 3000);
    EXPECT_EQ(policy.Settled(), m.sparing) << "shared";
    policy.SetShared(false);
    MakePasses(policy, machine, 3 * ThreadPolicy::LongestWait + 2000);
    EXPECT_LE(machine(policy.Settled()), machine(m.fastest) * 105 / 100) << "quiet again, " << policy.Settled();
  }
}

// Makes `passes` passes on m as the engine tells them: the processor time
// told with a pass is that of the cycle before it (from the start of the
// pass before to its own), measured only where both passes were. The cycle
// of the first pass on another count costs each of its threads `wakeNs`
// more (threads woken from sleep, caches cold).
void MakePassesTellingCycleBefore(ThreadPolicy& policy, const Machine& m, int passes, std::int64_t wakeNs) {
  int lastThreads = 0;
  std::int64_t lastCycleCpu = -1;
  for (int i = 0; i < passes; ++i) {
    const int n = policy.Choose(15, 1, 10);
    const bool measured = policy.WantsProcessorTime();
    policy.Record(n, m(n), measured ? lastCycleCpu : -1);
    lastCycleCpu = measured ? n * (m(n) + (n != lastThreads ? wakeNs : 0)) : -1;
    lastThreads = n;
  }
}

// Where more threads always pay in wall time (a pass on n threads takes
// 1 / n^0.8 of one thread's), a shared machine still gets no count that
// spends more than 1.5 times one thread's processor time per pass: 6
// threads spend 1.43 times as much, 8 threads 1.52. What a trial's switches
// between counts cost is the trial's, not the counts': with the wake-up
// charged to 6 threads, they would spend 1.67 times as much.
TEST(ThreadPolicy, KeepsItsShareOfProcessorTimeOnASharedMachine) {
  const Machine machine = [](int n) { return static_cast<std::int64_t>(1e6 / std::pow(n, 0.8)); };
  for (const std::int64_t wakeNs : {0, 40'000}) {
    ThreadPolicy policy;
    MakePasses(policy, machine, 3000, 15, 10);
    ASSERT_EQ(policy.Settled(), 15);
    policy.SetShared(true);
    MakePassesTellingCycleBefore(policy, machine, 5000, wakeNs);
    EXPECT_EQ(policy.Settled(), 6) << "waking costs " << wakeNs;
  }
}

// On a shared machine the first trial is against one thread, which is taken
// only when clearly faster: where every thread beyond one makes a pass wait
// for one that lost its core, at once; but neither where the first passes on
// new threads were slower than one thread's, nor where passes on any count
// took one thread's time for a while, and later ones were far faster.
TEST(ThreadPolicy, TakesOneThreadOnASharedMachineOnlyWhenClearlyFaster) {
  const Machine spread = SharedWork(3'000'000, 3'000'000.0 / 225);
  const Machine busy = [&](int n) { return spread(1) * (100 + 40 * (n - 1)) / 100; };
  const struct {
    const char* machine;
    int slowPasses;
    std::int64_t slowPercent;  // of one thread's pass time
    bool oneThread;
  } cases[] = {{"busy", 0, 100, true},
               {"new threads", ThreadPolicy::FirstWait, 120, false},
               {"a slow while", ThreadPolicy::FirstWait + 2 * ThreadPolicy::RunLength, 100, false}};
  for (const auto& c : cases) {
    const Machine& m = c.oneThread ? busy : spread;
    ThreadPolicy policy;
    policy.SetShared(true);
    int onOne = 0;
    for (int i = 0; i < 300; ++i) {
      const int n = policy.Choose(15, 1, 6);
      onOne += n == 1;
      const std::int64_t ns = i < c.slowPasses && n > 1 ? m(1) * c.slowPercent / 100 : m(n);
      policy.Record(n, ns, policy.WantsProcessorTime() ? n * ns : -1);
    }
    if (c.oneThread) {
      EXPECT_EQ(policy.Settled(), 1) << c.machine;
    } else {
      EXPECT_EQ(onOne, ThreadPolicy::RunLength) << c.machine;
    }
  }
}

// On a shared machine the policy measures one thread's processor time
// first; where one thread is far slower, that trial runs it for one run.
TEST(ThreadPolicy, MeasuresOneThreadInOneRun) {
  const Machine machine = SharedWork(3'000'000, 3'000'000.0 / 225);
  ThreadPolicy policy;
  MakePasses(policy, machine, 3000, 15, 15);
  policy.SetShared(true);
  int onOne = 0;
  for (int i = 0; i < 3000; ++i) {
    const int n = policy.Choose(15, 1, 15);
    onOne += n == 1;
    policy.Record(n, machine(n), policy.WantsProcessorTime() ? n * machine(n) : -1);
  }
  EXPECT_EQ(onOne, ThreadPolicy::RunLength);
  EXPECT_GT(policy.Settled(), 1);
}

}  // namespace
}  // namespace orb::detail
