#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <string>

#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"

namespace orb {
namespace {

using testing::PlaceTaon;
using testing::SameStepState;

LawSettings With(Formula formula, DisplayMode mode = DisplayMode::Gravoscope) {
  LawSettings s;
  s.formula = formula;
  s.mode = mode;
  return s;
}

// Every test works on one engine that shares the pass among four threads,
// whatever the machine has.
class ForcePassAhead : public ::testing::Test {
 protected:
  ForcePassAhead() { engine_.SetThreads(4); }
  Stepper engine_;
};

// A run starts the next pass after every step: the steps are those of the
// written law, bit for bit, and every pass started ahead is taken up.
TEST_F(ForcePassAhead, TakenUpPassesGiveTheSameSteps) {
  for (const LawSettings& s : {With(Formula::E), With(Formula::PE), With(Formula::PES, DisplayMode::Taoscope)}) {
    SCOPED_TRACE(static_cast<int>(s.formula));
    Global ahead = MakeSixtyTaonScene(), written = ahead;
    const long long takenBefore = engine_.PassesTakenUp();
    for (int step = 1; step <= 4; ++step) {
      engine_.StartNextForcePass(ahead, s);
      ASSERT_EQ(StepScene(engine_, ahead, s), StepResult::Ok);
      ASSERT_EQ(literal::StepScene(written, s), StepResult::Ok);
      ASSERT_TRUE(SameStepState(ahead, written)) << "step " << step;
    }
    EXPECT_EQ(engine_.PassesTakenUp() - takenBefore, 4);
  }
}

struct Change {
  std::string name;
  std::function<void(Global&, LawSettings&)> apply;  // between the start of the pass and the step
  bool takenUp;                                       // the pass still fits the step
  int absentSlot = 2;                                 // a slot absent from the start
};

// Whatever changes between the pass and its step, the step is the one the
// written law makes from the changed state; the pass is taken up only when
// nothing it read changed.
TEST_F(ForcePassAhead, ChangesBeforeTheStepAreSeen) {
  const Change changes[] = {
      {"PositionByOneUnitInTheLastPlace", [](Global& g, LawSettings&) { g.Y[17] = nextafterl(g.Y[17], 10); }, false},
      {"TaonRemoved", [](Global& g, LawSettings&) { g.TaonPresent[31] = 0; }, false},
      {"TaonAdded", [](Global& g, LawSettings&) { PlaceTaon(g, 5, 0.25L, -0.5L, 1.5L); }, false, 5},
      {"ParameterBit", [](Global& g, LawSettings&) { g.A2 = nextafterl(g.A2, 0); }, false},
      {"Formula", [](Global&, LawSettings& s) { s.formula = Formula::PE; }, false},
      {"DisplayMode", [](Global&, LawSettings& s) { s.mode = DisplayMode::Taoscope; }, false},
      {"SummandLeftOut",
       [](Global&, LawSettings& s) {
         s.formula = Formula::PES;
         s.LeaveOutT3 = true;
       },
       false},
      {"TaonCount", [](Global& g, LawSettings&) { g.TaonCount = 50; }, false},
      {"TimeStepAndCool",
       [](Global& g, LawSettings& s) {
         g.Dt = 0.002L;
         s.Cool = true;
       },
       true},
      {"Velocity", [](Global& g, LawSettings&) { g.UNext[3] = 0.5L; }, true},
      {"AbsentSlotPosition", [](Global& g, LawSettings&) { g.X[2] = 7; }, true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    Global start = MakeSixtyTaonScene();
    start.TaonPresent[c.absentSlot] = 0;
    const LawSettings before = With(Formula::E);
    Global ahead = start, written = start;
    LawSettings sAhead = before, sWritten = before;
    engine_.StartNextForcePass(ahead, sAhead);
    c.apply(ahead, sAhead);
    c.apply(written, sWritten);
    const long long takenBefore = engine_.PassesTakenUp();
    ASSERT_EQ(StepScene(engine_, ahead, sAhead), literal::StepScene(written, sWritten));
    EXPECT_TRUE(SameStepState(ahead, written));
    EXPECT_EQ(engine_.PassesTakenUp() - takenBefore, c.takenUp ? 1 : 0);
  }
}

// A pass started ahead on a state that makes the step fail makes it fail the
// same way, the state untouched; starting it leaves the caller's flags alone.
TEST_F(ForcePassAhead, FaultsAreTheStepsFaults) {
  struct Fault {
    std::string name;
    LawSettings s;
    std::function<void(Global&)> arrange;
  };
  const Fault faults[] = {
      {"Coincident", With(Formula::E), [](Global& g) { PlaceTaon(g, 60, g.X[59], g.Y[59], g.Z[59]); }},
      {"ZeroOwnShellPES", With(Formula::PES), [](Global& g) { g.B1 = 0; }},  // raised forming the constants
      {"InfiniteParameter", With(Formula::E), [](Global& g) { g.A2 = INFINITY; }},
      {"QuietNaNPosition", With(Formula::PE), [](Global& g) { g.X[33] = NAN; }},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    Global g = MakeSixtyTaonScene();
    f.arrange(g);
    const Global before = g;
    std::feclearexcept(FE_ALL_EXCEPT);
    engine_.StartNextForcePass(g, f.s);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_EQ(StepScene(engine_, g, f.s), StepResult::FloatFault);
    EXPECT_TRUE(SameStepState(g, before));
  }
}

// Passes that are never taken up (started twice, the thread setting changed,
// another state stepped, a run stopped) leave every later step as it would be.
TEST_F(ForcePassAhead, PassesLeftOverChangeNothing) {
  const LawSettings s = With(Formula::E);
  Global a = MakeSixtyTaonScene(), b = a;
  engine_.StartNextForcePass(a, s);
  engine_.StartNextForcePass(a, s);
  engine_.SetThreads(2);
  ASSERT_EQ(StepScene(engine_, a, s), StepResult::Ok);
  ASSERT_EQ(literal::StepScene(b, s), StepResult::Ok);
  EXPECT_TRUE(SameStepState(a, b));

  Global other = MakeEasySquareScene(), otherWritten = other;
  engine_.StartNextForcePass(a, s);  // never taken up: another state steps
  ASSERT_EQ(StepScene(engine_, other, s), StepResult::Ok);
  ASSERT_EQ(literal::StepScene(otherWritten, s), StepResult::Ok);
  EXPECT_TRUE(SameStepState(other, otherWritten));

  engine_.StartNextForcePass(a, s);  // left running, as when a run stops
  engine_.SetThreads(1);
  ASSERT_EQ(StepScene(engine_, a, s), StepResult::Ok);
  ASSERT_EQ(literal::StepScene(b, s), StepResult::Ok);
  EXPECT_TRUE(SameStepState(a, b));
}

}  // namespace
}  // namespace orb
