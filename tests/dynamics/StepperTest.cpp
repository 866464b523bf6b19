// The step engine: its thread setting.

#include "dynamics/Stepper.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>

#include "dynamics/DynamicsFixtures.h"
#include "dynamics/LiteralLaw.h"
#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"

namespace orb {
namespace {

using testing::PlaceTaon;
using testing::SameStepState;

constexpr int MostThreads = 16;

// A new engine takes one thread per core of the affinity mask of the thread
// that makes it; a setting n >= 1 allows at most n, n <= 0 goes back to one
// per core, and no setting goes beyond the pass's 16 slots.
TEST(Stepper, ThreadSetting) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  const int cores = CPU_COUNT(&saved);
  cpu_set_t two;
  CPU_ZERO(&two);
  int inTwo = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && inTwo < 2; ++cpu)
    if (CPU_ISSET(cpu, &saved)) {
      CPU_SET(cpu, &two);
      ++inTwo;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
  Stepper narrow;
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(narrow.Threads(), inTwo);

  Stepper engine;
  const int perCore = std::min(cores, MostThreads);
  EXPECT_EQ(engine.Threads(), perCore);
  const struct {
    int setting, threads;
  } table[] = {{1, 1}, {3, 3}, {MostThreads, MostThreads}, {40, MostThreads}, {0, perCore}, {2, 2}, {-1, perCore}};
  for (const auto& row : table) {
    engine.SetThreads(row.setting);
    EXPECT_EQ(engine.Threads(), row.threads) << "setting " << row.setting;
  }
}

// One, two, three and all threads: each sum is made in the same order
// whoever computes its terms, so the bits are the written law's. A scene of
// four taons is not worth a second thread.
TEST(Stepper, ThreadCountDoesNotChangeBits) {
  Stepper engine;
  const int all = engine.Threads();
  for (LawSettings s : {LawSettings{Formula::E}, LawSettings{Formula::PE}, LawSettings{Formula::PES},
                        LawSettings{Formula::PES, true, false, false, DisplayMode::Taoscope, true}}) {
    SCOPED_TRACE(static_cast<int>(s.formula));
    Global start = MakeSixtyTaonScene();
    start.C2 = 4;  // groups 1 and 3 alike, group 2 not
    const int steps = 10;
    Global written = start;
    for (int step = 0; step < steps; ++step) ASSERT_EQ(literal::StepScene(written, s), StepResult::Ok);
    for (int threads : {1, 2, 3, all}) {
      engine.SetThreads(threads);
      Global g = start;
      for (int step = 0; step < steps; ++step) ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);
      if (s.formula == Formula::PES) {
        EXPECT_EQ(engine.LastStepThreadCount(), threads);
      }
      EXPECT_TRUE(SameStepState(g, written)) << threads << " threads";
    }
  }
  Global square = MakeEasySquareScene();
  ASSERT_EQ(StepScene(engine, square, LawSettings{Formula::PES}), StepResult::Ok);
  EXPECT_EQ(engine.LastStepThreadCount(), 1);
}

// Floating-point flags belong to each thread: a fault met by any of them
// fails the step, wherever the faulty pair falls in the work. Here the
// fault leaves no trace in the values: two taons 1e259 apart, each 5e258 from
// the others, make s^19 of that one pair overflow while T1 stays finite.
TEST(Stepper, FaultOnAnyThreadDiscardsTheStep) {
  const LawSettings s{Formula::PES, false, true, true};
  Stepper engine;
  for (int threads : {2, 3, engine.Threads()}) {
    engine.SetThreads(threads);
    for (int m = 1; m <= 15; ++m) {
      SCOPED_TRACE(::testing::Message() << threads << " threads, taons " << m << ", " << 61 - m);
      Global g = MakeSixtyTaonScene();
      PlaceTaon(g, m, -5e258L, 0, 0);
      PlaceTaon(g, 61 - m, 5e258L, 0, 0);
      const Global before = g;
      EXPECT_EQ(StepScene(engine, g, s), StepResult::FloatFault);
      if (threads == 2 && m == 1) {
        EXPECT_EQ(literal::StepScene(g, s), StepResult::FloatFault);
      }
      EXPECT_GT(engine.LastStepThreadCount(), 1);
      EXPECT_TRUE(SameStepState(g, before));
    }
  }
}

}  // namespace
}  // namespace orb
