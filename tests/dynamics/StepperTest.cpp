// The step engine: its thread setting, and engines that step side by side.

#include "dynamics/Stepper.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <latch>
#include <thread>

#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"
#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"

namespace orb {
namespace {

using testing::PlaceTaon;
using testing::SameStepState;

constexpr int MostThreads = 16;

// A new engine's automatic setting uses at most the processors of the
// affinity mask of the thread that makes it (within the control group's
// quota, which the budget tests check); a setting n >= 1 asks for n, n <= 0
// goes back to automatic, and no setting goes beyond the pass's 16 slots.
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

  Stepper engine;
  const int machine = engine.MachineThreads();
  EXPECT_GE(machine, 1);
  EXPECT_LE(machine, std::min(cores, MostThreads));
  EXPECT_EQ(narrow.MachineThreads(), std::min(inTwo, machine));
  EXPECT_EQ(engine.ThreadSetting(), 0);
  EXPECT_EQ(engine.Threads(), machine);
  const struct {
    int setting, stored, threads;
  } table[] = {{1, 1, 1},    {3, 3, 3},          {MostThreads, MostThreads, MostThreads}, {40, MostThreads, MostThreads},
               {0, 0, machine}, {2, 2, 2}, {-1, 0, machine}};
  for (const auto& row : table) {
    engine.SetThreads(row.setting);
    EXPECT_EQ(engine.ThreadSetting(), row.stored) << "setting " << row.setting;
    EXPECT_EQ(engine.Threads(), row.threads) << "setting " << row.setting;
    EXPECT_EQ(engine.Figures().threadSetting, row.stored) << "setting " << row.setting;
  }
}

// What a run reports: the setting, the count of the last step, the steps and
// the passes taken up. The automatic setting keeps a scene of four taons on
// one thread and never uses more than the machine gives.
TEST(Stepper, FiguresOfARun) {
  Stepper engine;
  Global square = MakeEasySquareScene();
  for (int step = 0; step < 5; ++step) ASSERT_EQ(StepScene(engine, square, LawSettings{}), StepResult::Ok);
  StepperFigures f = engine.Figures();
  EXPECT_EQ(f.threadSetting, 0);
  EXPECT_EQ(f.threadsInUse, 1);
  EXPECT_EQ(f.steps, 5);
  EXPECT_EQ(f.passesTakenUp, 0);
  EXPECT_EQ(f.machineThreads, engine.MachineThreads());

  Global g = MakeSixtyTaonScene();
  for (int step = 0; step < 40; ++step) {
    ASSERT_EQ(StepScene(engine, g, LawSettings{Formula::PES}), StepResult::Ok);
    EXPECT_GE(engine.LastStepThreadCount(), 1);
    EXPECT_LE(engine.LastStepThreadCount(), engine.MachineThreads());
  }
  engine.SetThreads(3);
  engine.StartNextForcePass(g, LawSettings{});
  ASSERT_EQ(StepScene(engine, g, LawSettings{}), StepResult::Ok);
  f = engine.Figures();
  EXPECT_EQ(f.threadSetting, 3);
  EXPECT_EQ(f.threadsInUse, 3);
  EXPECT_EQ(f.steps, 46);
  EXPECT_EQ(f.passesTakenUp, 1);
  EXPECT_GT(f.recentStepSeconds, 0);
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

// A scene and the settings it runs under.
struct SceneRun {
  Global start;
  LawSettings s;
};

// Two different scenes: the sixty taons under "E", and under "PE" in
// Taoscope with Cool, one taon absent and group 2 unlike the others.
SceneRun TwoScenes(int which) {
  if (which == 0) return {MakeSixtyTaonScene(), LawSettings{Formula::E}};
  Global g = MakeSixtyTaonScene();
  g.C2 = 4;
  g.TaonPresent[45] = 0;
  return {g, LawSettings{Formula::PE, false, false, false, DisplayMode::Taoscope, true}};
}

// Makes `steps` steps, each after starting its pass ahead when asked to;
// false at the first step that fails.
bool StepMany(Stepper& engine, Global& g, const LawSettings& s, int steps, bool passAhead) {
  for (int step = 0; step < steps; ++step) {
    if (passAhead) engine.StartNextForcePass(g, s);
    if (StepScene(engine, g, s) != StepResult::Ok) return false;
  }
  return true;
}

// Two engines stepping two scenes on two threads at once give the bits of
// one engine stepping them one after the other, and of the written law,
// with or without passes started ahead on both.
TEST(TwoEngines, StepTwoScenesAtOnceAsOneAfterTheOther) {
  constexpr int Steps = 20;
  Global written[2];
  for (int i = 0; i < 2; ++i) {
    const SceneRun run = TwoScenes(i);
    written[i] = run.start;
    for (int step = 0; step < Steps; ++step) ASSERT_EQ(literal::StepScene(written[i], run.s), StepResult::Ok);
  }
  for (bool passAhead : {false, true}) {
    SCOPED_TRACE(passAhead ? "passes started ahead" : "no pass ahead");
    Stepper one;
    one.SetThreads(4);
    Global sequential[2];
    for (int i = 0; i < 2; ++i) {
      const SceneRun run = TwoScenes(i);
      sequential[i] = run.start;
      ASSERT_TRUE(StepMany(one, sequential[i], run.s, Steps, passAhead));
      EXPECT_TRUE(SameStepState(sequential[i], written[i])) << "scene " << i << " one after the other";
    }

    Stepper engines[2];
    Global side[2];
    bool ok[2] = {};
    std::latch ready(2);
    auto work = [&](int i) {
      const SceneRun run = TwoScenes(i);
      engines[i].SetThreads(4);
      side[i] = run.start;
      ready.arrive_and_wait();  // both start stepping together
      ok[i] = StepMany(engines[i], side[i], run.s, Steps, passAhead);
    };
    std::thread other(work, 1);
    work(0);
    other.join();
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(ok[i]);
      EXPECT_TRUE(SameStepState(side[i], written[i])) << "scene " << i << " side by side";
      EXPECT_EQ(engines[i].PassesTakenUp(), passAhead ? Steps : 0);
      EXPECT_GT(engines[i].LastStepThreadCount(), 1);
    }
  }
}

// A pass started ahead on one engine is taken up by its step, with the bits
// of the written law, however much another engine steps another scene (its
// own passes ahead included) in the meantime.
TEST(TwoEngines, PassAheadIsUnaffectedByTheOtherEngine) {
  Stepper mine, theirs;
  mine.SetThreads(4);
  theirs.SetThreads(4);
  const SceneRun a = TwoScenes(0), b = TwoScenes(1);
  Global g = a.start, written = a.start, other = b.start, otherWritten = b.start;
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    mine.StartNextForcePass(g, a.s);
    bool otherOk = false;
    std::thread meanwhile([&] { otherOk = StepMany(theirs, other, b.s, 3, true); });
    meanwhile.join();
    ASSERT_TRUE(otherOk);
    ASSERT_EQ(StepScene(mine, g, a.s), StepResult::Ok);
    ASSERT_EQ(literal::StepScene(written, a.s), StepResult::Ok);
    EXPECT_TRUE(SameStepState(g, written));
    for (int i = 0; i < 3; ++i) ASSERT_EQ(literal::StepScene(otherWritten, b.s), StepResult::Ok);
    EXPECT_TRUE(SameStepState(other, otherWritten));
  }
  EXPECT_EQ(mine.PassesTakenUp(), 3);
  EXPECT_EQ(theirs.PassesTakenUp(), 9);
}

}  // namespace
}  // namespace orb
