#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "SceneRun.h"
#include "TerminalProgress.h"
#include "ToolFixture.h"
#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "storage/SceneFile.h"

namespace tgrv {
namespace {

using testing::ToolResult;
using testing::ToolTest;

// A state as the tool holds one after opening a scene file.
orb::Global Loaded(const std::string& path) {
  orb::Global g;
  orb::ApplyStartDefaults(g);
  g.SpiralMode = 0;
  orb::ApplyFinalDefaults(g);
  EXPECT_TRUE(orb::ReadSceneFile(path, g).ok()) << path;
  return g;
}

// The easy square set moving, so that every step changes every value.
orb::Global MovingSquare() {
  orb::Global g = orb::MakeEasySquareScene();
  for (int k = 1; k <= 4; ++k) {
    g.U[k] = g.UNext[k] = 0.01L * k;
    g.V[k] = g.VNext[k] = -0.02L * k;
    g.W[k] = g.WNext[k] = 0.003L * k;
  }
  return g;
}

TEST_F(ToolTest, RunGivesTheSameBitsAsDirectSteps) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("in.tgrv"), MovingSquare()).ok());
  struct Case {
    std::vector<std::string> options;
    orb::LawSettings settings;
    bool inPlace;
  };
  orb::LawSettings pes;
  pes.formula = orb::Formula::PES;
  pes.mode = orb::DisplayMode::Taoscope;
  pes.Cool = true;
  pes.LeaveOutT1 = pes.LeaveOutT3 = true;
  orb::LawSettings pe;
  pe.formula = orb::Formula::PE;
  const Case cases[] = {
      {{}, orb::LawSettings{}, false},
      {{"--formula", "PE"}, pe, true},
      {{"--formula=pes", "--mode", "Taoscope", "--cool", "--leave-out", "3,1"}, pes, false},
  };
  for (const Case& c : cases) {
    const std::string out = c.inPlace ? PathOf("in.tgrv") : PathOf("out.tgrv");
    orb::Global direct = Loaded(PathOf("in.tgrv"));
    orb::Stepper engine;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(orb::StepScene(engine, direct, c.settings), orb::StepResult::Ok);

    std::vector<std::string> args = {"run", PathOf("in.tgrv"), "--steps", "1000", "-o", out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolResult result = Tgrv(args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "") << "no progress bar when standard error is no terminal";
    EXPECT_EQ(ReadBytes(out), RecordBytes(orb::PackScene(direct))) << ::testing::PrintToString(c.options);
  }
}

// Taons 1 and 2 alone, without force between them (A1 = 0), closing in at
// 0.125 per step: after step 4 they share a position, and step 5 faults.
orb::Global CollidingPair() {
  orb::Global g = orb::MakeEasySquareScene();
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

TEST_F(ToolTest, AFaultingStepWritesNothingUnlessAskedToKeepTheLastGoodState) {
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("pair.tgrv"), CollidingPair()).ok());

  const ToolResult plain = Tgrv({"run", PathOf("pair.tgrv"), "--steps", "10", "-o", PathOf("out.tgrv")});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.out, "");
  EXPECT_EQ(plain.err, "tgrv run: " + PathOf("pair.tgrv") +
                           ": step 5 of 10 failed with a floating-point fault (an invalid operation, a division by "
                           "zero, an overflow or a non-finite value); nothing was written\n");
  EXPECT_FALSE(Exists("out.tgrv"));

  const ToolResult kept =
      Tgrv({"run", PathOf("pair.tgrv"), "--steps", "10", "-o", PathOf("out.tgrv"), "--keep-last-good"});
  EXPECT_EQ(kept.status, 1);
  EXPECT_NE(kept.err.find(": step 5 of 10 failed"), std::string::npos) << kept.err;
  EXPECT_NE(kept.err.find("the state after step 4 was written to " + PathOf("out.tgrv")), std::string::npos)
      << kept.err;
  orb::Global direct = Loaded(PathOf("pair.tgrv"));
  orb::Stepper engine;
  for (int i = 0; i < 4; ++i) ASSERT_EQ(orb::StepScene(engine, direct, {}), orb::StepResult::Ok);
  EXPECT_EQ(direct.X[1], 0.5L);
  EXPECT_EQ(direct.X[2], 0.5L);
  EXPECT_EQ(ReadBytes(PathOf("out.tgrv")), RecordBytes(orb::PackScene(direct)));
}

TEST(SceneRun, ReportsProgressInBlocksAndStopsAtTheFirstFault) {
  struct Recorder : RunObserver {
    std::int64_t total = 0;
    std::vector<std::int64_t> done;
    void StepsDone(std::int64_t d, std::int64_t t) override {
      EXPECT_EQ(t, total);
      done.push_back(d);
    }
  };
  struct Case {
    std::int64_t steps;
    std::vector<std::int64_t> reports;
  };
  orb::Stepper engine;
  for (const Case& c : {Case{150, {64, 128, 150}}, Case{128, {64, 128}}, Case{1, {1}}, Case{0, {}}}) {
    SCOPED_TRACE(c.steps);
    Recorder recorder;
    recorder.total = c.steps;
    orb::Global g = orb::MakeEasySquareScene();
    const RunOutcome full = RunSceneSteps(engine, g, {}, c.steps, &recorder);
    EXPECT_EQ(full.stepsDone, c.steps);
    EXPECT_FALSE(full.Faulted());
    EXPECT_EQ(recorder.done, c.reports);
    EXPECT_EQ(g.X[1] == orb::MakeEasySquareScene().X[1], c.steps == 0);
  }

  orb::Global pair = CollidingPair();
  const RunOutcome faulted = RunSceneSteps(engine, pair, {}, 1000);
  EXPECT_EQ(faulted.stepsDone, 4);
  EXPECT_EQ(faulted.failedStep, 5);
}

// A clock the test moves by hand.
struct FakeClock {
  TerminalProgress::Clock::time_point now{};
  void Advance(double seconds) {
    now += std::chrono::duration_cast<TerminalProgress::Clock::duration>(std::chrono::duration<double>(seconds));
  }
};

TEST(TerminalProgress, ShowsTheRateAndTimeLeftAfterASecondThenASummaryLine) {
  FakeClock clock;
  std::ostringstream terminal;
  TerminalProgress progress(terminal, true, [&clock] { return clock.now; });
  clock.Advance(0.9);
  progress.StepsDone(64, 1000);
  EXPECT_EQ(terminal.str(), "") << "quiet for the first second";

  clock.Advance(1.1);
  progress.StepsDone(500, 1000);
  const std::string bar = "\r\x1b[K[" + std::string(20, '#') + std::string(20, ' ') +
                          "] 50%  500/1000 steps  250 steps/s  0:02 left";
  EXPECT_EQ(terminal.str(), bar);
  clock.Advance(0.05);
  progress.StepsDone(510, 1000);
  EXPECT_EQ(terminal.str(), bar) << "at most ten redraws a second";

  clock.Advance(1.95);
  progress.Finish(1000, 1000);
  EXPECT_EQ(terminal.str(), bar + "\r\x1b[K1000 steps in 4.0 s (250 steps/s)\n");
}

TEST(TerminalProgress, NamesARunThatStoppedEarlyAndStaysSilentWhenDisabledOrQuick) {
  FakeClock clock;
  std::ostringstream stopped, disabled, quick;
  TerminalProgress a(stopped, true, [&clock] { return clock.now; });
  TerminalProgress b(disabled, false, [&clock] { return clock.now; });
  TerminalProgress c(quick, true, [&clock] { return clock.now; });
  c.Finish(10, 10);
  clock.Advance(80);
  for (TerminalProgress* p : {&a, &b}) p->StepsDone(8, 10);
  EXPECT_NE(stopped.str().find("] 80%  8/10 steps  0.1 steps/s  0:20 left"), std::string::npos) << stopped.str();
  for (TerminalProgress* p : {&a, &b}) p->Finish(8, 10);
  EXPECT_TRUE(stopped.str().ends_with("\r\x1b[K8 of 10 steps in 1:20 (0.1 steps/s)\n")) << stopped.str();
  EXPECT_EQ(disabled.str(), "");
  EXPECT_EQ(quick.str(), "") << "no summary for a run that drew no bar";
}

TEST(TerminalProgress, ClockText) {
  struct Case { double seconds; const char* text; };
  for (const Case& c : {Case{0, "0:00"}, Case{7.4, "0:07"}, Case{59.6, "1:00"}, Case{750, "12:30"},
                        Case{3723, "1:02:03"}, Case{-1, "0:00"}}) {
    EXPECT_EQ(ClockText(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace tgrv
