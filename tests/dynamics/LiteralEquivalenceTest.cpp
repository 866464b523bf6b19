// The program's pair law and step against the law written term by term
// (LiteralLaw): the same bits in every array, step after step.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dynamics/FloatFaultGuard.h"
#include "dynamics/PairLaw.h"
#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"

namespace orb {
namespace {

using testing::EmptyScene;
using testing::PlaceTaon;
using testing::SameBits;
using testing::SameStepState;

// Four taons over the three groups: groups 1 and 3 share their parameters,
// group 2 has its own, so pairs of alike and of unlike groups both occur.
// Absent slots keep values of their own, two of them exactly on present taons
// and one a NaN. Taons 2 and 33 share their x coordinate.
Global SmallMixedScene() {
  Global g = EmptyScene();
  g.Dt = 0.002L;
  SetParametersOfGroup(g, 1, {1, 2.718L, 5, 10, 20});
  SetParametersOfGroup(g, 2, {0.8L, 1.9L, 3.5L, 7, 15});
  SetParametersOfGroup(g, 3, {1, 2.718L, 5, 10, 20});
  PlaceTaon(g, 2, 0.25L, 0.1L, -0.2L);
  PlaceTaon(g, 7, 1.1L, -0.4L, 0.3L);
  PlaceTaon(g, 33, 0.25L, 0.9L, 0.45L);
  PlaceTaon(g, 58, -0.7L, 0.2L, 0.15L);
  g.U[7] = g.UNext[7] = 0.05L;
  g.W[33] = g.WNext[33] = -0.03L;
  // Absent slots: on top of taon 2 with velocities, on top of taon 58 with
  // next-step values of its own, and one not a number at all.
  PlaceTaon(g, 3, 0.25L, 0.1L, -0.2L);
  g.U[3] = g.UNext[3] = 1;
  PlaceTaon(g, 59, -0.7L, 0.2L, 0.15L);
  g.XNext[59] = 5;
  g.VNext[59] = -2;
  PlaceTaon(g, 40, NAN, 1, 1);
  g.TaonPresent[3] = g.TaonPresent[59] = g.TaonPresent[40] = 0;
  return g;
}

struct RunCase {
  std::string name;
  LawSettings settings;
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<RunCase> AllSettings() {
  std::vector<RunCase> cases;
  const char* formulaNames[] = {"E", "PE", "PES"};
  for (Formula formula : {Formula::E, Formula::PE, Formula::PES}) {
    // Every formula in both modes with and without Cool; "PES" with every
    // combination of its switches, each combination in both modes.
    const int masks = formula == Formula::PES ? 8 : 1;
    for (int mask = 0; mask < masks; ++mask)
      for (DisplayMode mode : {DisplayMode::Gravoscope, DisplayMode::Taoscope})
        for (bool cool : {false, true}) {
          if (formula == Formula::PES && mask != 0 && cool != ((mask + (mode == DisplayMode::Taoscope)) % 2 == 1))
            continue;
          LawSettings s;
          s.formula = formula;
          s.mode = mode;
          s.Cool = cool;
          s.LeaveOutT1 = mask & 1;
          s.LeaveOutT2 = mask & 2;
          s.LeaveOutT3 = mask & 4;
          std::string name = formulaNames[static_cast<int>(formula)];
          if (formula == Formula::PES)
            name += std::string("_") + (s.LeaveOutT1 ? "x" : "1") + (s.LeaveOutT2 ? "x" : "2") + (s.LeaveOutT3 ? "x" : "3");
          name += mode == DisplayMode::Taoscope ? "_Taoscope" : "_Gravoscope";
          name += cool ? "_Cool" : "";
          cases.push_back({name, s});
        }
  }
  return cases;
}

class ThousandSteps : public ::testing::TestWithParam<RunCase> {};

TEST_P(ThousandSteps, SameBitsAsTheWrittenLaw) {
  const LawSettings& s = GetParam().settings;
  Stepper engine;
  Global fast = SmallMixedScene();
  Global written = fast;
  for (int step = 1; step <= 1000; ++step) {
    const StepResult a = StepScene(engine, fast, s);
    const StepResult b = literal::StepScene(written, s);
    ASSERT_EQ(a, StepResult::Ok) << "step " << step;
    ASSERT_EQ(a, b) << "step " << step;
    ASSERT_TRUE(SameStepState(fast, written)) << "step " << step;
  }
  EXPECT_FALSE(SameStepState(fast, SmallMixedScene()));
}

INSTANTIATE_TEST_SUITE_P(Settings, ThousandSteps, ::testing::ValuesIn(AllSettings()),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// A long run shared among four threads, on twenty taons of the three groups.
TEST(LiteralEquivalence, LongRunOnFourThreads) {
  Global start = MakeSixtyTaonScene();
  for (int k = 1; k <= MaxTaons; ++k) start.TaonPresent[k] = k % 3 == 0 ? 1 : 0;
  start.A3 = 0.75L;  // group 3 unlike the others
  for (LawSettings s : {LawSettings{Formula::E}, LawSettings{Formula::PE, false, false, false, DisplayMode::Taoscope},
                        LawSettings{Formula::PES, false, false, false, DisplayMode::Gravoscope, true}}) {
    SCOPED_TRACE(static_cast<int>(s.formula));
    Stepper engine;
    engine.SetThreads(4);
    Global fast = start, written = start;
    const int steps = s.formula == Formula::PES ? 200 : 1000;
    for (int step = 1; step <= steps; ++step) {
      ASSERT_EQ(StepScene(engine, fast, s), StepResult::Ok) << "step " << step;
      ASSERT_EQ(literal::StepScene(written, s), StepResult::Ok) << "step " << step;
      ASSERT_TRUE(SameStepState(fast, written)) << "step " << step;
    }
    EXPECT_EQ(engine.LastStepThreadCount(), 4);
  }
}

// The full scene, shared among threads, for a few steps of each formula.
TEST(LiteralEquivalence, SixtyTaonsAgree) {
  Stepper engine;
  for (Formula formula : {Formula::E, Formula::PE, Formula::PES}) {
    for (DisplayMode mode : {DisplayMode::Gravoscope, DisplayMode::Taoscope}) {
      SCOPED_TRACE(static_cast<int>(formula) * 10 + static_cast<int>(mode));
      LawSettings s;
      s.formula = formula;
      s.mode = mode;
      Global fast = MakeSixtyTaonScene();
      fast.B2 = 2.5L;  // groups 1 and 3 alike, group 2 not
      fast.TaonPresent[45] = 0;
      Global written = fast;
      const int steps = formula == Formula::PES ? 2 : 10;
      for (int step = 0; step < steps; ++step) {
        ASSERT_EQ(StepScene(engine, fast, s), StepResult::Ok);
        ASSERT_EQ(literal::StepScene(written, s), StepResult::Ok);
        ASSERT_TRUE(SameStepState(fast, written));
      }
    }
  }
}

// Scenes of many shapes, for the ways the pass lays out its rows, chunks and
// blocks: few taons and many, gaps in the slots, fewer slots than 60 (which
// moves the groups), groups alike and unlike.
std::vector<std::pair<std::string, Global>> PartitionShapes() {
  std::vector<std::pair<std::string, Global>> scenes;
  const Global sixty = MakeSixtyTaonScene();
  auto keep = [&](const std::string& name, auto present, int taonCount = MaxTaons) {
    Global g = sixty;
    g.TaonCount = taonCount;
    for (int k = 1; k <= MaxTaons; ++k) g.TaonPresent[k] = present(k) ? 1 : 0;
    g.C2 = 4;  // group 2 unlike groups 1 and 3
    scenes.emplace_back(name, g);
  };
  keep("Two", [](int k) { return k == 7 || k == 52; });
  keep("Three", [](int k) { return k == 1 || k == 31 || k == 60; });
  keep("Seven", [](int k) { return k % 9 == 2; });
  keep("Seventeen", [](int k) { return k % 7 == 3 || k > 56; });
  keep("EveryOther", [](int k) { return k % 2 == 0; });
  keep("FortyFourOfFifty", [](int k) { return k % 8 != 5; }, 50);
  keep("FiftyNine", [](int k) { return k != 30; });
  keep("Sixty", [](int) { return true; });
  return scenes;
}

// Every fixed thread count from 1 to 16 and the automatic setting, on every
// shape: the written law's bits, step after step.
TEST(LiteralEquivalence, EveryThreadCountAndShape) {
  for (LawSettings s : {LawSettings{Formula::E, false, false, false, DisplayMode::Taoscope},
                        LawSettings{Formula::PE, false, false, false, DisplayMode::Gravoscope, true},
                        LawSettings{Formula::PES, true, false, false, DisplayMode::Taoscope}}) {
    for (const auto& [name, start] : PartitionShapes()) {
      SCOPED_TRACE(name + " " + std::to_string(static_cast<int>(s.formula)));
      const int steps = s.formula == Formula::PES ? 2 : 5;
      Global written = start;
      for (int step = 0; step < steps; ++step) ASSERT_EQ(literal::StepScene(written, s), StepResult::Ok);
      Stepper engine;
      for (int threads = 0; threads <= 16; ++threads) {
        engine.SetThreads(threads);
        Global g = start;
        for (int step = 0; step < steps; ++step) ASSERT_EQ(StepScene(engine, g, s), StepResult::Ok);
        EXPECT_TRUE(SameStepState(g, written)) << threads << " threads";
      }
    }
  }
}

// ForceX, ForceY and ForceZ on their own, for every present taon.
TEST(LiteralEquivalence, ForceComponentsAgree) {
  Global mixed = MakeSixtyTaonScene();
  mixed.A2 = -0.5L;
  mixed.F3 = 3;
  for (int k = 5; k <= MaxTaons; k += 7) mixed.TaonPresent[k] = 0;
  mixed.X[12] = mixed.X[13];  // absent 12 exactly on present 13
  mixed.Y[12] = mixed.Y[13];
  mixed.Z[12] = mixed.Z[13];
  for (LawSettings s : {LawSettings{Formula::E}, LawSettings{Formula::PE}, LawSettings{Formula::PES},
                        LawSettings{Formula::PES, false, true, false, DisplayMode::Taoscope}}) {
    SCOPED_TRACE(static_cast<int>(s.formula));
    for (int k = 1; k <= MaxTaons; ++k) {
      if (!mixed.TaonPresent[k]) continue;
      EXPECT_TRUE(SameBits(ForceX(mixed, s, k), literal::ForceX(mixed, s, k))) << k;
      EXPECT_TRUE(SameBits(ForceY(mixed, s, k), literal::ForceY(mixed, s, k))) << k;
      EXPECT_TRUE(SameBits(ForceZ(mixed, s, k), literal::ForceZ(mixed, s, k))) << k;
    }
  }
}

// Single components near every bound where a vanishing term is left out
// (u = 0.008 and 1.6 for each shell, s = 1.8 and q = 0.02 for T1) and at
// extreme distances and parameters: the same bits, the same faults. Each
// summand is also seen alone, where a tiny term is not lost in a larger one.
TEST(LiteralEquivalence, ForceAcrossTheVanishingBounds) {
  const GroupParameters shapes[] = {
      {1, 1, 0.37L, 13, 1e-3L},
      {-2, 40, 2.5L, 2.5L, 2.5L},
      {1, 1e1000L, 1e-1000L, 1e999L, 1e-999L},
  };
  std::vector<Extended> distances;
  for (Extended r = 1e-5L; r < 1e5L; r *= 1.01L) distances.push_back(r);
  for (Extended u : {0.008L, 1.6L, 1.8L / 4.725L * 1.029L, 0.02L / 0.09L * 1.029L})
    for (Extended p : {1.0L, 0.37L, 13.0L, 1e-3L, 40.0L, 2.5L})
      for (Extended f : {1 - 1e-18L, 1.0L, 1 + 1e-18L, 0.999L, 1.001L}) distances.push_back(u * p / 1.029L * f);
  for (Extended r : {1e-1200L, 1e-1001L, 1e-999L, 1e-300L, 1e300L, 1e999L, 1e1001L, 1e1200L}) distances.push_back(r);

  int compared = 0;
  for (int summands : {0, 1, 2, 4}) {  // leave out none, or all but one
    for (DisplayMode mode : {DisplayMode::Gravoscope, DisplayMode::Taoscope}) {
      LawSettings s;
      s.formula = Formula::PES;
      s.mode = mode;
      s.LeaveOutT1 = summands != 0 && summands != 1;
      s.LeaveOutT2 = summands != 0 && summands != 2;
      s.LeaveOutT3 = summands != 0 && summands != 4;
      for (const GroupParameters& p : shapes) {
        for (Extended r : distances) {
          Global g = EmptyScene();
          testing::SetAllGroups(g, p);
          PlaceTaon(g, 1, 0, 0, 0);
          PlaceTaon(g, 2, r * 0.6L, r * -0.8L, 0);
          Extended fast, written;
          bool fastFault, writtenFault;
          {
            const FloatFaultGuard guard;
            fast = ForceY(g, s, 2);
            fastFault = FloatFaultGuard::Faulted() || !std::isfinite(fast);
          }
          {
            const FloatFaultGuard guard;
            written = literal::ForceY(g, s, 2);
            writtenFault = FloatFaultGuard::Faulted() || !std::isfinite(written);
          }
          const std::string where = "summands " + std::to_string(summands) + ", B " +
                                    std::to_string(static_cast<double>(p.B)) + ", r " +
                                    std::to_string(static_cast<double>(r));
          ASSERT_EQ(fastFault, writtenFault) << where;
          if (!fastFault) {
            ASSERT_TRUE(SameBits(fast, written)) << where;
            ++compared;
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 20000);
}

}  // namespace
}  // namespace orb
