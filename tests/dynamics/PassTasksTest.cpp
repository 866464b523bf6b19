// The tasks of a pass shared among threads that come when they come: a
// worker late for its pass takes nothing and disturbs the next one, and the
// step has the written law's bits whoever did which task.

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "dynamics/FloatFaultGuard.h"
#include "dynamics/ForcePass.h"
#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"

namespace orb::detail {
namespace {

using orb::testing::SameStepState;

// One pass of `threads` tasks lists: the caller and `helpers` threads of its
// own take its tasks, and a worker of the pass before (`latePass`) comes in
// while it is open. False when the pass failed.
bool StepWith(ForceWork& w, int threads, int helpers, std::uint32_t latePass, Global& g, const LawSettings& s) {
  const FloatFaultGuard guard;
  MakeThreadTerms(w, threads);
  PreparePass(w, g, s);
  PlanTasks(w, threads);
  if (latePass != 0) {
    EXPECT_EQ(TakeTask(w, latePass).task, -1);
    PassJob(&w, threads - 1, latePass);
  }
  std::vector<std::thread> others;
  for (int h = 1; h <= helpers; ++h) others.emplace_back([&w, h, pass = w.pass] { PassJob(&w, h, pass); });
  PassJob(&w, 0, w.pass);
  AwaitTasks(w, TaskCount(w));
  for (auto& t : others) t.join();
  if (PassFailed(w) || FloatFaultGuard::Faulted()) return false;
  Publish(w, g);
  return true;
}

TEST(PassTasks, LateWorkersTakeNothingAndTheBitsAreTheLaws) {
  for (LawSettings s : {LawSettings{Formula::E}, LawSettings{Formula::PE, false, false, false, DisplayMode::Taoscope},
                        LawSettings{Formula::PES, false, true, false}}) {
    SCOPED_TRACE(static_cast<int>(s.formula));
    Global start = MakeSixtyTaonScene();
    start.B2 = 2.5L;  // groups 1 and 3 alike, group 2 not
    const int steps = 4;
    Global written = start;
    for (int step = 0; step < steps; ++step) ASSERT_EQ(literal::StepScene(written, s), StepResult::Ok);
    // Laid out for 2 .. 8 threads: the caller alone, or with helpers; the
    // workers of the pass before come late to every pass but the first.
    for (const auto& [threads, helpers] : {std::pair{2, 0}, {3, 2}, {5, 1}, {8, 7}}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads, " << helpers << " helpers");
      auto w = std::make_unique<ForceWork>();
      Global g = start;
      for (int step = 0; step < steps; ++step) ASSERT_TRUE(StepWith(*w, threads, helpers, step == 0 ? 0 : w->pass, g, s));
      EXPECT_TRUE(SameStepState(g, written));
    }
  }
}

// A pass given up after some of its tasks were taken ends once those are
// done, and no task is taken after.
TEST(PassTasks, AnAbandonedPassEndsAtTheTasksTaken) {
  auto w = std::make_unique<ForceWork>();
  const Global g = MakeSixtyTaonScene();
  const FloatFaultGuard guard;
  MakeThreadTerms(*w, 4);
  PreparePass(*w, g, LawSettings{});
  PlanTasks(*w, 4);
  ASSERT_GT(TaskCount(*w), 3);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(TakeTask(*w, w->pass).task, i);
  EXPECT_EQ(AbandonPass(*w), 3);
  EXPECT_EQ(TakeTask(*w, w->pass).task, -1);
}

}  // namespace
}  // namespace orb::detail
