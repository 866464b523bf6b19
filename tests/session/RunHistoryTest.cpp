// A run's history: evenly spaced within its bound, its snapshots the states
// of the written law, and a run from any of them going on as the first did.
#include "session/RunHistory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dynamics/StepScene.h"
#include "dynamics/Stepper.h"
#include "figures/SampleScenes.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"

namespace orb {
namespace {

using testing::SameStepState;

// The law settings of step n (counted from 1) of the test runs: they change
// during the run, as the window's controls may.
LawSettings SettingsOfStep(std::int64_t n) {
  LawSettings s;
  s.formula = n <= 40 ? Formula::E : n <= 90 ? Formula::PES : Formula::PE;
  s.LeaveOutT2 = n > 60 && n <= 90;
  s.Cool = n > 120;
  return s;
}

// One run of the written law from the sixty-taon scene, recorded once for
// the tests below: its history within a bound of 40 snapshots, and its
// state after every step with the settings of the step after it.
class LiteralRunHistory : public ::testing::Test {
 protected:
  static constexpr std::int64_t kSteps = 2000;

  static void SetUpTestSuite() {
    history_ = new RunHistory(40 * sizeof(SceneSnapshot));
    states_ = new std::vector<SceneSnapshot>;
    Global g = MakeSixtyTaonScene();
    states_->push_back(TakeSnapshot(g, SettingsOfStep(1), {}));
    history_->Begin(states_->back());
    for (std::int64_t n = 1; n <= kSteps; ++n) {
      ASSERT_EQ(literal::StepScene(g, SettingsOfStep(n)), StepResult::Ok);
      g.StepCount = static_cast<std::int32_t>(n);
      states_->push_back(TakeSnapshot(g, SettingsOfStep(n + 1), {}));
      if (history_->Wants(n)) history_->Record(n, states_->back());
    }
  }
  static void TearDownTestSuite() {
    delete history_;
    delete states_;
  }

  static RunHistory* history_;
  static std::vector<SceneSnapshot>* states_;  // by steps made
};

RunHistory* LiteralRunHistory::history_ = nullptr;
std::vector<SceneSnapshot>* LiteralRunHistory::states_ = nullptr;

// However long the run, the kept steps are 0, K, 2K, ... up to the last
// multiple of K, K a power of two, and their memory stays within the bound.
TEST(RunHistory, ThinsEvenlyWithinItsBound) {
  struct Case {
    std::size_t capacity;  // snapshots the bound holds
    std::int64_t steps;
    std::int64_t spacing;
  };
  const Case cases[] = {{10, 9, 1}, {10, 10, 2}, {10, 100, 16}, {64, 1000, 16}, {2, 50, 32}, {1, 50, 32}};
  const SceneSnapshot one = TakeSnapshot(MakeEasySquareScene(), {}, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.capacity << " snapshots, " << c.steps << " steps");
    const std::size_t bound = c.capacity * SnapshotBytes(one);
    RunHistory history(bound);
    history.Begin(one);
    for (std::int64_t n = 1; n <= c.steps; ++n) {
      if (!history.Wants(n)) continue;
      SceneSnapshot s = one;
      s.StepCount = static_cast<std::int32_t>(n);
      history.Record(n, s);
    }
    EXPECT_EQ(history.Spacing(), c.spacing);
    ASSERT_FALSE(history.Entries().empty());
    for (std::size_t i = 0; i < history.Entries().size(); ++i) {
      EXPECT_EQ(history.Entries()[i].stepsMade, static_cast<std::int64_t>(i) * c.spacing);
      EXPECT_EQ(history.Entries()[i].scene.StepCount, history.Entries()[i].stepsMade);
    }
    EXPECT_EQ(history.Entries().back().stepsMade, c.steps / c.spacing * c.spacing);
    EXPECT_LE(history.Bytes(), std::max<std::size_t>(bound, 2 * SnapshotBytes(one)));
  }
}

// The run's last state ends the timeline whether or not the grid kept it,
// and the next thinning never drops it below the grid's steps.
TEST(RunHistory, FinishKeepsTheLastStepAndClearForgetsAll) {
  struct Case {
    std::int64_t steps;
    std::vector<std::int64_t> kept;
  };
  // Ten snapshots' bound: 43 steps thin to spacing 8 (0, 8, ..., 40), then 43 is added.
  const Case cases[] = {{43, {0, 8, 16, 24, 32, 40, 43}}, {40, {0, 8, 16, 24, 32, 40}}, {3, {0, 1, 2, 3}}};
  const SceneSnapshot one = TakeSnapshot(MakeEasySquareScene(), {}, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    RunHistory history(10 * SnapshotBytes(one));
    history.Begin(one);
    for (std::int64_t n = 1; n <= c.steps; ++n) {
      SceneSnapshot s = one;
      s.StepCount = static_cast<std::int32_t>(n);
      if (history.Wants(n)) history.Record(n, s);
      if (n == c.steps) history.Finish(n, s);
    }
    std::vector<std::int64_t> kept;
    for (const RunHistory::Entry& e : history.Entries()) {
      kept.push_back(e.stepsMade);
      EXPECT_EQ(e.scene.StepCount, e.stepsMade);
    }
    EXPECT_EQ(kept, c.kept);
    history.Clear();
    EXPECT_TRUE(history.Entries().empty());
    EXPECT_EQ(history.Bytes(), 0u);
    EXPECT_FALSE(history.Wants(0));
  }
}

// Every kept snapshot is the written law's state at its step, with the
// settings the next step runs under; the kept steps span the run.
TEST_F(LiteralRunHistory, SnapshotsAreTheStatesOfTheirSteps) {
  ASSERT_GE(history_->Entries().size(), 20u);
  EXPECT_GT(history_->Entries().back().stepsMade, kSteps - history_->Spacing());
  for (const RunHistory::Entry& e : history_->Entries()) {
    SCOPED_TRACE(e.stepsMade);
    EXPECT_TRUE(SameBits(e.scene, (*states_)[static_cast<std::size_t>(e.stepsMade)]));
  }
}

// Back at a kept step, the engine's run on 1, 2 and 4 threads makes the
// written law's states of the first run at every later step, bit for bit,
// the law settings going on from those the snapshot recorded.
TEST_F(LiteralRunHistory, RunningOnFromAKeptStepRepeatsTheRun) {
  const RunHistory::Entry& back = history_->Entries()[history_->Entries().size() / 3];
  ASSERT_GT(back.stepsMade, 0);
  for (int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    Stepper engine;
    engine.SetThreads(threads);
    Global g = MakeEasySquareScene();
    RestoreSnapshot(back.scene, g);
    for (std::int64_t n = back.stepsMade + 1; n <= kSteps; ++n) {
      const LawSettings s = n == back.stepsMade + 1 ? back.scene.law : SettingsOfStep(n);
      ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);
      g.StepCount = static_cast<std::int32_t>(n);
      engine.StartNextForcePass(g, SettingsOfStep(n + 1));
      ASSERT_TRUE(SameScene(TakeSnapshot(g, SettingsOfStep(n + 1), {}), (*states_)[static_cast<std::size_t>(n)]))
          << "step " << n;
    }
    if (threads > 1) EXPECT_GT(engine.PassesTakenUp(), 0);  // the passes ahead were taken up
  }
}

}  // namespace
}  // namespace orb
