// The run loop: how a run ends, and what it reads before every step.

#include "dynamics/RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"
#include "figures/SampleScenes.h"

namespace orb {
namespace {

using testing::SameStepState;

// Every run shares its passes among four threads, whatever the machine has,
// so that the sixty-taon scene has passes started ahead.
class RunLoop : public ::testing::Test {
 protected:
  RunLoop() { engine_.SetThreads(4); }
  Stepper engine_;
};

// The callback that answers Stop ends the run after its step: the run made
// that many steps, those of the written law, and it read the settings before
// each of them and called back after each with the count so far.
TEST_F(RunLoop, StopsWhenTheCallbackSaysSo) {
  LawSettings s;
  s.formula = Formula::PE;
  for (int k : {1, 5}) {
    SCOPED_TRACE(k);
    Global g = MakeSixtyTaonScene(), written = g;
    std::vector<std::int64_t> calls;  // 0 for a reading of the settings, n for the callback after step n
    const RunResult run = RunScene(
        engine_, g,
        [&] {
          calls.push_back(0);
          return s;
        },
        [&](std::int64_t made) {
          calls.push_back(made);
          return made == k ? RunControl::Stop : RunControl::GoOn;
        });
    EXPECT_EQ(run.end, RunEnd::Stopped);
    EXPECT_EQ(run.steps, k);
    std::vector<std::int64_t> expected;
    for (int step = 1; step <= k; ++step) expected.insert(expected.end(), {0, step});
    EXPECT_EQ(calls, expected);
    for (int step = 0; step < k; ++step) ASSERT_EQ(literal::StepScene(written, s), StepResult::Ok);
    EXPECT_TRUE(SameStepState(g, written));
  }
}

struct FaultCase {
  std::string name;
  Global start;
  std::function<LawSettings(int step)> settings;  // for step 1, 2, ...
  int faultingStep;
};

// Two taons of the easy square without force between them (A1 = 0), closing
// in at 0.125 per step: after step 4 they share a position, and step 5 faults.
Global CollidingPair() {
  Global g = MakeEasySquareScene();
  g.A1 = 0;
  g.Dt = 0.5L;
  g.TaonPresent[3] = g.TaonPresent[4] = 0;
  g.X[1] = g.XNext[1] = 0;
  g.X[2] = g.XNext[2] = 1;
  g.Y[2] = g.YNext[2] = g.Y[1];
  g.Z[2] = g.ZNext[2] = g.Z[1];
  g.U[1] = g.UNext[1] = 0.25L;
  g.U[2] = g.UNext[2] = -0.25L;
  return g;
}

// Taons 1 and 2 on one place from the start.
Global CoincidentPair() {
  Global g = CollidingPair();
  g.X[2] = g.XNext[2] = g.X[1];
  return g;
}

// The sixty taons with a zero own shell in group 1, which only "PES" divides
// by.
Global ZeroShellScene() {
  Global g = MakeSixtyTaonScene();
  g.B1 = 0;
  return g;
}

// A step that faults ends the run: the run reports the good steps before it,
// the state holds the last of them, bit for bit as the written law leaves
// it, and no callback follows the faulting step.
TEST_F(RunLoop, FaultEndsTheRunAtTheLastGoodStep) {
  const FaultCase cases[] = {
      {"CollidingPair", CollidingPair(), [](int) { return LawSettings{}; }, 5},
      {"CoincidentPair", CoincidentPair(), [](int) { return LawSettings{}; }, 1},
      // Sixty taons sharing their passes; "PES" from step 3 on, where the
      // pass started ahead under "E" is dropped.
      {"SettingsOfStep3", ZeroShellScene(),
       [](int step) { return LawSettings{step < 3 ? Formula::E : Formula::PES}; }, 3},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    Global g = c.start, written = c.start;
    int readings = 0;
    std::int64_t lastCallback = 0;
    const RunResult run = RunScene(
        engine_, g, [&] { return c.settings(++readings); },
        [&](std::int64_t made) {
          lastCallback = made;
          return RunControl::GoOn;
        });
    EXPECT_EQ(run.end, RunEnd::FloatFault);
    EXPECT_EQ(run.steps, c.faultingStep - 1);
    EXPECT_EQ(readings, c.faultingStep);
    EXPECT_EQ(lastCallback, c.faultingStep - 1);
    for (int step = 1; step < c.faultingStep; ++step)
      ASSERT_EQ(literal::StepScene(written, c.settings(step)), StepResult::Ok);
    EXPECT_EQ(literal::StepScene(written, c.settings(c.faultingStep)), StepResult::FloatFault);
    EXPECT_TRUE(SameStepState(g, written));
  }
}

// Each step runs under the settings read just before it and on the state as
// the callback before it left it, as a window's controls and commands change
// them between two steps; the pass started after a step is taken up by the
// next one exactly when neither changed what it read.
TEST_F(RunLoop, SettingsAreReadBeforeEveryStep) {
  const LawSettings E{Formula::E}, PE{Formula::PE};
  const LawSettings coolPE{Formula::PE, false, false, false, DisplayMode::Gravoscope, true};
  const LawSettings taoscopeE{Formula::E, false, false, false, DisplayMode::Taoscope};
  // Steps 1 .. 7; the callback after step 4 moves taon 17.
  const std::vector<LawSettings> perStep = {E, E, PE, PE, PE, coolPE, taoscopeE};
  const auto nudge = [](Global& g) { g.Y[17] = nextafterl(g.Y[17], 10); };
  Global g = MakeSixtyTaonScene(), written = g;
  std::size_t read = 0;
  const long long takenBefore = engine_.PassesTakenUp();
  const RunResult run = RunScene(
      engine_, g, [&] { return perStep[read++]; },
      [&](std::int64_t made) {
        if (made == 4) nudge(g);
        return made == static_cast<std::int64_t>(perStep.size()) ? RunControl::Stop : RunControl::GoOn;
      });
  EXPECT_EQ(run.end, RunEnd::Stopped);
  EXPECT_EQ(run.steps, 7);
  EXPECT_EQ(read, perStep.size());
  for (std::size_t step = 1; step <= perStep.size(); ++step) {
    ASSERT_EQ(literal::StepScene(written, perStep[step - 1]), StepResult::Ok);
    if (step == 4) nudge(written);
  }
  EXPECT_TRUE(SameStepState(g, written));
  // Taken up by steps 2 (E after E), 4 (PE after PE) and 6 (Cool is not read
  // by the pass); dropped by 3 (the formula), 5 (the moved taon) and 7 (the
  // formula and the display mode).
  EXPECT_EQ(engine_.PassesTakenUp() - takenBefore, 3);
}

}  // namespace
}  // namespace orb
