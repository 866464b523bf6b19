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

// A chunk's signal is not laid out again for each pass: what a thread of pass
// `pass` reads of it decides whether it may still finish the chunk (an earlier
// pass's signal), lost it to another thread (done in its pass), or belongs to
// a pass that is over (done in a later one), across the wrap of the pass count.
TEST(PassRedo, ChunkSignalsTellEarlierFromLaterPasses) {
  constexpr std::uint32_t Wrap = PassMask + 1;
  struct Case {
    std::uint32_t signal, pass;
    bool doneIn, doneAfter;
  } cases[] = {
      {0, 1, false, false},                                  // never done
      {ChunkDoneBy(6, 3), 7, false, false},                  // done in the pass before
      {ChunkDoneBy(7, 3), 7, true, false},                   // done in this pass, by worker 3
      {ChunkDoneBy(8, 0), 7, false, true},                   // done in the next pass
      {ChunkDoneBy(7 + (1u << 25), 2), 7, false, true},      // far later
      {ChunkDoneBy(Wrap - 1, 1), 0, false, false},           // the pass before, across the wrap
      {ChunkDoneBy(0, 1), Wrap - 1, false, true},            // the pass after, across the wrap
      {ChunkDoneBy(Wrap + 5, 4), 5, true, false},            // the count modulo the wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "signal " << c.signal << ", pass " << c.pass);
    EXPECT_EQ(ChunkDoneIn(c.signal, c.pass), c.doneIn);
    EXPECT_EQ(ChunkDoneAfter(c.signal, c.pass), c.doneAfter);
  }
  EXPECT_EQ(ChunkWinner(ChunkDoneBy(9, 5)), 5);
}

}  // namespace
}  // namespace orb::detail
