// A pass in which threads lose their cores for good while they hold chunks:
// the chunks are taken again by the threads waiting for them, and the step
// has the written law's bits.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "dynamics/FloatFaultGuard.h"
#include "dynamics/ForcePass.h"
#include "dynamics/StepScene.h"
#include "dynamics/WorkerPool.h"
#include "figures/SampleScenes.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"

namespace orb::detail {
namespace {

using orb::testing::SameStepState;

// One step through the pass machinery in which the first `lost` chunks are
// taken by a thread that never comes back (the test takes them and does
// nothing more); false when the pass failed. Checks that each was taken
// again.
bool StepLosingChunks(ForceWork& w, WorkerPool& pool, int threads, int lost, Global& g, const LawSettings& s) {
  const FloatFaultGuard guard;
  MakeThreadTerms(w, threads);
  PreparePass(w, g, s);
  PlanTasks(w, threads);
  for (int i = 0; i < lost; ++i) EXPECT_EQ(TakeTask(w, w.pass).task, i);
  pool.Start(w.threads, PassJob, &w, w.pass);
  PassJob(&w, 0, w.pass);
  AwaitTasks(w, TaskCount(w), std::chrono::microseconds(50));
  for (int c = 0; c < lost; ++c) EXPECT_EQ(w.chunk[c].helped.load(), w.pass) << "chunk " << c;
  if (PassFailed(w) || FloatFaultGuard::Faulted()) return false;
  Publish(w, g);
  return true;
}

TEST(PassRedo, ChunksOfLostThreadsAreTakenAgain) {
  for (LawSettings s : {LawSettings{Formula::E}, LawSettings{Formula::PE, false, false, false, DisplayMode::Taoscope},
                        LawSettings{Formula::PES, false, true, false}}) {
    SCOPED_TRACE(static_cast<int>(s.formula));
    Global start = MakeSixtyTaonScene();
    start.B2 = 2.5L;  // groups 1 and 3 alike, group 2 not
    const int steps = s.formula == Formula::PES ? 2 : 6;
    Global written = start;
    for (int step = 0; step < steps; ++step) ASSERT_EQ(literal::StepScene(written, s), StepResult::Ok);
    for (int threads : {2, 3, 5, 8}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads");
      auto w = std::make_unique<ForceWork>();
      WorkerPool pool;
      pool.SetSize(threads);
      Global g = start;
      for (int step = 0; step < steps; ++step) ASSERT_TRUE(StepLosingChunks(*w, pool, threads, 1 + step % 3, g, s));
      EXPECT_TRUE(SameStepState(g, written));
    }
  }
}

}  // namespace
}  // namespace orb::detail
