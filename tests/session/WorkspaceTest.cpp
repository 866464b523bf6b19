// The workspace without a window: a run's counting, settings and history,
// putting a snapshot back, and what another scene empties.
#include "session/Workspace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "figures/SampleScenes.h"
#include "model/ExtendedBits.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"
#include "testkit/TempFolder.h"

namespace orb::testing {
namespace {

// A workspace whose start file lives in the temporary folder and whose front
// end is two plain values the test sets.
class WorkspaceTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    work_.emplace(PathOf("Start.-tg-"), FrontEndScene{[this] { return law_; }, [this] { return memo_; }});
  }
  Workspace& Work() { return *work_; }
  Global& G() { return work_->State(); }

  // Runs until `steps` steps are made; `atStep` runs after each, as the
  // front end's messages would.
  RunResult RunFor(std::int64_t steps, const std::function<void(std::int64_t)>& atStep = {}) {
    Work().BeginRun();
    EXPECT_TRUE(Work().Running());
    const RunResult run = Work().Run([&](std::int64_t made) {
      if (atStep) atStep(made);
      return made == steps ? RunControl::Stop : RunControl::GoOn;
    });
    Work().FinishRun(run.steps);
    EXPECT_FALSE(Work().Running());
    return run;
  }

  LawSettings law_;
  std::string memo_ = "first words";
  std::optional<Workspace> work_;
};

// A run counts on from the standing count, wrapping as the stored 32-bit
// counter does, adds each step's Dt to the simulated time, steps with the
// front end's settings as they stand before each step (a change at step 2
// holds from step 3), and its history keeps every state with the settings
// and the memo the next step starts from.
TEST_F(WorkspaceTest, RunStepsAsWrittenAndKeepsItsHistory) {
  G() = MakeSixtyTaonScene();
  G().StepCount = std::numeric_limits<std::int32_t>::max() - 1;
  G().SimulatedTime = 0.5L;
  G().Dt = 0.003L;
  G().Stopped = 0;
  Global written = G();

  const RunResult run = RunFor(4, [&](std::int64_t made) {
    if (made != 2) return;
    law_.formula = Formula::PE;
    memo_ = "after two";
  });

  EXPECT_EQ(run.end, RunEnd::Stopped);
  ASSERT_EQ(run.steps, 4);
  LawSettings first;
  LawSettings then;
  then.formula = Formula::PE;
  Extended time = 0.5L;
  for (int step = 1; step <= 4; ++step) {
    ASSERT_EQ(literal::StepScene(written, step <= 2 ? first : then), StepResult::Ok);
    time += written.Dt;
  }
  EXPECT_TRUE(SameStepState(G(), written));
  EXPECT_EQ(G().StepCount, std::numeric_limits<std::int32_t>::min() + 2);
  EXPECT_TRUE(SameBits(G().SimulatedTime, time));

  const std::vector<RunHistory::Entry>& kept = Work().History().Entries();
  ASSERT_EQ(kept.size(), 5u);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kept[i].stepsMade, static_cast<std::int64_t>(i));
    EXPECT_EQ(kept[i].scene.StepCount, static_cast<std::int32_t>(std::numeric_limits<std::int32_t>::max() - 1 + i));
    EXPECT_EQ(kept[i].scene.memo, i < 2 ? "first words" : "after two");
    EXPECT_EQ(kept[i].scene.law.formula, i < 2 ? Formula::E : Formula::PE);
  }
  EXPECT_TRUE(SameBits(kept.back().scene, Work().Snapshot()));
}

// Putting a snapshot back gives the scene bit for bit, rewrites the start
// file with the snapshot's entry and empties the trails; a start file that
// cannot be written is reported and leaves the file as it was.
TEST_F(WorkspaceTest, RestorePutsTheSceneAndTheStartEntryBack) {
  G() = MakeSixtyTaonScene();
  G().SceneFileName = G().StartEntry = PathOf("a.tgrv");
  const SceneSnapshot before = Work().Snapshot();

  G().X[3] += 1;
  G().StepCount = 9;
  G().SceneFileName = G().StartEntry = PathOf("b.tgrv");
  memo_ = "other words";
  Work().Trails().record(G());
  ASSERT_GT(Work().Trails().size(), 0u);

  EXPECT_EQ(Work().Restore(before).kind, SessionMessage::Kind::None);
  memo_ = before.memo;  // the front end's memo stays as the user left it; set back here to compare the rest
  EXPECT_TRUE(SameBits(Work().Snapshot(), before));
  EXPECT_EQ(ReadBytes(PathOf("Start.-tg-")).substr(0, PathOf("a.tgrv").size()), PathOf("a.tgrv"));
  EXPECT_EQ(Work().Trails().size(), 0u);

  WriteBytes(PathOf("plain"), "a file, not a folder");
  Workspace unwritable(PathOf("plain/Start.-tg-"), FrontEndScene{[this] { return law_; }, [this] { return memo_; }});
  unwritable.State().StartEntry = "elsewhere";
  const SessionMessage failed = unwritable.Restore(before);
  EXPECT_EQ(failed.kind, SessionMessage::Kind::Error);
  EXPECT_NE(failed.text.find("Start.-tg-"), std::string::npos) << failed.text;
}

// Putting a snapshot back leaves what the front end holds beside the scene
// as it stands (the memo with its change mark, the law settings); the field
// texts the front end showed go with the snapshot, for it to show again.
TEST_F(WorkspaceTest, RestoreLeavesTheMemoAndTheSettingsAndKeepsTheFieldTexts) {
  FieldTexts shown;
  shown.dt = "0.0013";
  shown.parameters[7] = "7.25";
  Workspace work(PathOf("Start.-tg-"),
                 FrontEndScene{[this] { return law_; }, [this] { return memo_; }, [&shown] { return shown; }});
  work.State() = MakeSixtyTaonScene();
  const SceneSnapshot before = work.Snapshot();
  EXPECT_EQ(before.fields, shown);

  work.State().X[3] += 1;
  work.State().CommentChanged = 1;
  memo_ = "typed since";
  law_.formula = Formula::PES;
  work.Restore(before);
  EXPECT_TRUE(SameScene(work.Snapshot(), before));
  EXPECT_EQ(work.State().CommentChanged, 1);
  EXPECT_EQ(work.Snapshot().memo, "typed since");
  EXPECT_EQ(work.Snapshot().law.formula, Formula::PES);
}

// Before a scene with unsaved changes goes: its file to save to, Save As
// when its name is empty, nothing while the figure is shown.
TEST_F(WorkspaceTest, OffersWhatASaveCouldWrite) {
  G() = MakeSixtyTaonScene();
  G().SceneFileName = PathOf("a.tgrv");
  EXPECT_EQ(Work().OfferBeforeReplacing(), SaveOffer::Save);
  G().SceneFileName.clear();
  EXPECT_EQ(Work().OfferBeforeReplacing(), SaveOffer::SaveAs);
  G().SpiralMode = 1;
  EXPECT_EQ(Work().OfferBeforeReplacing(), SaveOffer::Nothing);
}

// Another scene empties the trails, the run's history and the diagnostics
// series; a history bound of 0 keeps no run's states at all.
TEST_F(WorkspaceTest, AnotherSceneEmptiesWhatBelongedToTheOldOne) {
  G() = MakeSixtyTaonScene();
  G().Stopped = 0;
  RunFor(3);
  Work().Trails().record(G());
  Work().Series().Complete();
  ASSERT_EQ(Work().Series().Samples().size(), 4u) << "steps 0 to 3 of the run";
  ASSERT_EQ(Work().History().Entries().size(), 4u);
  ASSERT_GT(Work().Trails().size(), 0u);

  Work().SceneReplaced();
  EXPECT_TRUE(Work().History().Entries().empty());
  EXPECT_EQ(Work().Trails().size(), 0u);
  EXPECT_TRUE(Work().Series().Samples().empty());

  Work().SetHistoryBound(0);
  RunFor(3);
  EXPECT_TRUE(Work().History().Entries().empty());
}

}  // namespace
}  // namespace orb::testing
