// Whole scene states taken and put back: every field goes with them, the
// view stays, and what is recorded beside the scene (the memo, the law
// settings, the field texts) tells two states of one scene apart.
#include "session/SceneSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string_view>

#include "figures/SampleScenes.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/SceneFixtures.h"

namespace orb {
namespace {

using testing::SameStepState;

Global Named(Global g) {
  g.SceneFileName = "/tmp/a.tgrv";
  g.StartEntry = "/tmp/b.tgrv";
  g.StepCount = 1234;
  g.SpiralMode = 1;
  g.CommentChanged = 1;
  return g;
}

// Taken from one state and put back into another, the snapshot gives every
// scene field its bits again (NaN payloads, signed zeros, absent slots'
// values), and leaves the view, the run control and the memo's change mark
// of the other state as they were: the memo is not the scene's.
TEST(SceneSnapshot, PutBackGivesTheSceneBitForBit) {
  const Global sources[] = {Named(testing::MakeVariedScene()), Named(MakeSixtyTaonScene()), Global{}};
  for (const Global& source : sources) {
    Global target = MakeEasySquareScene();
    target.Scale = 7;
    target.ViewTheta = 0.5L;
    target.Stopped = 1;
    const Global view = target;
    LawSettings law;
    law.formula = Formula::PES;
    law.LeaveOutT2 = true;
    const SceneSnapshot s = TakeSnapshot(source, law, "memo");
    RestoreSnapshot(s, target);
    EXPECT_TRUE(SameStepState(target, source));
    EXPECT_EQ(target.SceneFileName, source.SceneFileName);
    EXPECT_EQ(target.StartEntry, source.StartEntry);
    EXPECT_EQ(target.StepCount, source.StepCount);
    EXPECT_EQ(target.SpiralMode, source.SpiralMode);
    EXPECT_EQ(target.CommentChanged, view.CommentChanged);
    EXPECT_TRUE(SameBits(target.Scale, view.Scale));
    EXPECT_TRUE(SameBits(target.ViewTheta, view.ViewTheta));
    EXPECT_EQ(target.Stopped, view.Stopped);
    // Taken again, it is the same scene.
    EXPECT_TRUE(SameScene(TakeSnapshot(target, law, "memo"), s));
  }
}

// A change of any one field, down to a payload bit or the sign of a zero,
// makes another scene; the memo's text, the law settings and the field texts
// recorded beside it make another snapshot of the same scene.
TEST(SceneSnapshot, EveryFieldTellsScenesApart) {
  struct Case {
    const char* name;
    std::function<void(Global&, LawSettings&)> change;
    bool sameScene;
  };
  const Case cases[] = {
      {"X of an absent slot", [](Global& g, LawSettings&) { g.X[3] = 1; }, false},
      {"sign of a zero", [](Global& g, LawSettings&) { g.U[3] = 0.0L; }, false},
      {"NaN payload", [](Global& g, LawSettings&) { g.Y[9] = std::numeric_limits<Extended>::quiet_NaN(); }, false},
      {"WNext", [](Global& g, LawSettings&) { g.WNext[60] += 1; }, false},
      {"PlotZ", [](Global& g, LawSettings&) { g.PlotZ[1] = 5; }, false},
      {"presence", [](Global& g, LawSettings&) { g.TaonPresent[1] = 0; }, false},
      {"Dt", [](Global& g, LawSettings&) { g.Dt = 0.002L; }, false},
      {"F3", [](Global& g, LawSettings&) { g.F3 = 0.0L; }, false},
      {"step counter", [](Global& g, LawSettings&) { ++g.StepCount; }, false},
      {"scene name", [](Global& g, LawSettings&) { g.SceneFileName += "x"; }, false},
      {"start entry", [](Global& g, LawSettings&) { g.StartEntry += "x"; }, false},
      {"figure", [](Global& g, LawSettings&) { g.SpiralMode = 0; }, false},
      {"formula", [](Global&, LawSettings& s) { s.formula = Formula::PE; }, true},
      {"switch", [](Global&, LawSettings& s) { s.LeaveOutT3 = true; }, true},
      {"mode", [](Global&, LawSettings& s) { s.mode = DisplayMode::Taoscope; }, true},
      {"Cool", [](Global&, LawSettings& s) { s.Cool = true; }, true},
      {"memo change mark", [](Global& g, LawSettings&) { g.CommentChanged = 0; }, true},
      {"view", [](Global& g, LawSettings&) { g.Scale = 3; }, true},
  };
  const Global base = Named(testing::MakeVariedScene());
  const SceneSnapshot before = TakeSnapshot(base, {}, "memo");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Global g = base;
    LawSettings s;
    c.change(g, s);
    const SceneSnapshot after = TakeSnapshot(g, s, "memo");
    EXPECT_EQ(SameScene(before, after), c.sameScene);
    // Only the view is no part of the snapshot at all.
    EXPECT_EQ(SameBits(before, after), c.name == std::string_view("view"));
  }
  const SceneSnapshot otherMemo = TakeSnapshot(base, {}, "other memo");
  EXPECT_TRUE(SameScene(before, otherMemo));
  EXPECT_FALSE(SameBits(before, otherMemo));
  // What a field showed is no value of the scene.
  SceneSnapshot otherField = before;
  otherField.fields.parameters[7] = "7.25";
  EXPECT_TRUE(SameScene(before, otherField));
  EXPECT_FALSE(SameBits(before, otherField));
}

}  // namespace
}  // namespace orb
