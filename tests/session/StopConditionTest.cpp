/*
 * Checks a stop condition from its text to the event a run reports. ParseStopCondition turns the
 * text into clauses, or into an error that names the place. A StopWatch is built from the parsed
 * condition and the law settings, started on the scene before the first step, and then asked with
 * the scene and the step number after a step. LiteralClosest and LiteralKinetic work the figures
 * out a second time, so the watch's answers can be compared bit for bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "diagnostics/SceneDiagnostics.h"
#include "figures/SampleScenes.h"
#include "model/ExtendedBits.h"
#include "session/DecimalValue.h"
#include "session/StopCondition.h"
#include "session/StopWatch.h"
#include "testkit/LiteralLaw.h"

namespace orb {
namespace {

TEST(ParseStopCondition, ReadsEveryClauseAndJoinsThemWithOr) {
  // Blanks around a comparison are optional: closest<0.05 and closest > 2 must read alike. A
  // figure may also stand in more than one clause.
  const StopConditionParse p = ParseStopCondition(
      "closest<0.05 or closest > 2 or drift > 1e-6 or kinetic < 0 or kinetic>3.5 or step >= 41207 or taon 3.x > -1.5 "
      "or taon 60.w < 2");
  ASSERT_TRUE(p.condition) << p.error;
  const auto& c = p.condition->clauses;
  ASSERT_EQ(c.size(), 8u);
  const StopFigure figures[] = {StopFigure::Closest, StopFigure::Closest, StopFigure::Drift,    StopFigure::Kinetic,
                                StopFigure::Kinetic, StopFigure::Step,    StopFigure::TaonValue, StopFigure::TaonValue};
  const StopComparison comparisons[] = {StopComparison::Below, StopComparison::Above,   StopComparison::Above,
                                        StopComparison::Below, StopComparison::Above,   StopComparison::AtLeast,
                                        StopComparison::Above, StopComparison::Below};
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ(c[i].figure, figures[i]) << i;
    EXPECT_EQ(c[i].comparison, comparisons[i]) << i;
  }
  EXPECT_TRUE(SameBits(c[0].bound, 0.05L));
  EXPECT_TRUE(SameBits(c[2].bound, 1e-6L));
  EXPECT_EQ(c[5].step, 41207);
  EXPECT_EQ(c[6].taon, 3);
  // Quantities count from 0 in the order x y z u v w, while taons count from 1: 3.x gives taon 3
  // and quantity 0, 60.w gives taon 60 and quantity 5.
  EXPECT_EQ(c[6].quantity, 0);
  EXPECT_TRUE(SameBits(c[6].bound, -1.5L));
  EXPECT_EQ(c[7].taon, 60);
  EXPECT_EQ(c[7].quantity, 5);
  EXPECT_TRUE(p.condition->NeedsEnergy());
  EXPECT_FALSE(ParseStopCondition("closest < 1 or step >= 3").condition->NeedsEnergy());
}

// 0.1 to 21 and more digits: the nearest 80-bit values of the two texts
// differ, where a double would read both as one.
TEST(ParseStopCondition, ReadsTheBoundToItsNearest80BitValue) {
  // Near 0.1 the 80-bit values lie about 6.8e-21 apart, and 0.1L itself is about 1.4e-21 above
  // 0.1. The halfway point to the next value is therefore near 0.1 + 4.7e-21: an excess of 4e-21
  // rounds down to 0.1L, one of 8e-21 rounds up to its neighbour.
  const Extended a = ParseStopCondition("closest < 0.1000000000000000000040").condition->clauses[0].bound;
  const Extended b = ParseStopCondition("closest < 0.100000000000000000008").condition->clauses[0].bound;
  EXPECT_TRUE(SameBits(a, 0.1L));
  EXPECT_TRUE(SameBits(b, nextafterl(0.1L, 1.0L)));
}

// Places count characters from 1, and the quoted word runs to the next blank, so '<=' is refused
// whole. At the end of the text the place is one past the last character: "kinetic > 1 or" has 14
// characters and reports 15. The texts are compared in full, so a change of wording in the parser
// must be made here too.
TEST(ParseStopCondition, NamesThePlaceOfAMalformedCondition) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "at the end (character 1): expected closest, drift, kinetic, step or taon"},
      {"closest < 0,05", "at character 11 ('0,05'): X must be a decimal number"},
      {"closest <= 1", "at character 9 ('<='): expected '<' or '>'"},
      {"drift < 1", "at character 7 ('<'): expected '>'"},
      {"step > 3", "at character 6 ('>'): expected '>='"},
      {"step >= -3", "at character 9 ('-3'): N must be a whole number 0 or more"},
      {"step >= 2.5", "at character 9 ('2.5'): N must be a whole number 0 or more"},
      {"taon 61.x > 1", "at character 6 ('61.x'): expected K.Q with K a taon's number 1 to 60, as 3.x"},
      {"taon 3.q > 1", "at character 6 ('3.q'): expected K.Q with Q one of x y z u v w, as 3.x"},
      {"taon 3 x > 1", "at character 6 ('3'): expected K.Q with K a taon's number 1 to 60, as 3.x"},
      {"kinetic > nan", "at character 11 ('nan'): X must be a decimal number"},
      {"kinetic > 1e99999", "at character 11 ('1e99999'): the number is beyond the 80-bit range"},
      {"kinetic > 1 and step >= 2", "at character 13 ('and'): expected 'or' or the end of the condition"},
      {"kinetic > 1 or", "at the end (character 15): expected closest, drift, kinetic, step or taon"},
      {"energy > 1", "at character 1 ('energy'): expected closest, drift, kinetic, step or taon"},
  };
  for (const auto& c : cases) {
    const StopConditionParse p = ParseStopCondition(c.text);
    EXPECT_FALSE(p.condition) << c.text;
    EXPECT_EQ(p.error, c.error) << c.text;
  }
}

// The figures as written, pair by pair and taon by taon, on the state the
// literal law leaves.
Extended LiteralClosest(const Global& g) {
  // With fewer than two present taons no pair is measured and the result stays infinite.
  Extended best = INFINITY;
  for (int k = 1; k <= MaxTaons; ++k)
    for (int j = k + 1; j <= MaxTaons; ++j) {
      if (!g.TaonPresent[k] || !g.TaonPresent[j]) continue;
      const Extended dx = g.X[k] - g.X[j], dy = g.Y[k] - g.Y[j], dz = g.Z[k] - g.Z[j];
      best = fminl(best, sqrtl(dx * dx + dy * dy + dz * dz));
    }
  return best;
}

// The result is compared by its bits, so the order of the additions counts: u and v squared first,
// then w, summed from taon 1 upward. Another grouping could round differently.
Extended LiteralKinetic(const Global& g) {
  Extended sum = 0;
  for (int k = 1; k <= MaxTaons; ++k)
    if (g.TaonPresent[k]) sum = sum + 0.5L * ((g.U[k] * g.U[k] + g.V[k] * g.V[k]) + g.W[k] * g.W[k]);
  return sum;
}

// Each clause answers after every step of the literal law what the figure
// as written says, the bound taken at the figure's own bits: a bound equal
// to the figure does not hold, one ULP beyond it does.
TEST(StopWatch, HoldsExactlyWhenTheFigureAsWrittenMeetsTheBound) {
  Global g = MakeSixtyTaonScene();
  const LawSettings s;
  Global probe = g;
  for (int i = 0; i < 40; ++i) ASSERT_EQ(literal::StepScene(probe, s), StepResult::Ok);
  const Extended closest40 = LiteralClosest(probe), kinetic40 = LiteralKinetic(probe);
  const Extended x40 = probe.X[5];
  // Bounds travel as decimal text through the parser, so the equal case at step 40 is met only if
  // the text brings back every bit of the figure.
  const auto text = [](Extended v) { return DecimalText(EncodeExtended(v)); };
  const std::string conditions[] = {
      "closest < " + text(closest40), "closest < " + text(nextafterl(closest40, 1)),
      "kinetic > " + text(kinetic40), "kinetic > " + text(nextafterl(kinetic40, 0)),
      "taon 5.x > " + text(x40),      "taon 5.x < " + text(x40), "step >= 40",
  };
  for (const std::string& condition : conditions) {
    const StopConditionParse parsed = ParseStopCondition(condition);
    ASSERT_TRUE(parsed.condition) << parsed.error;
    StopWatch watch(*parsed.condition, s);
    Global run = g;
    // The watch starts on the unstepped scene, and each condition gets its own copy of it, so that
    // step 40 of every run is the state the bounds were taken from.
    watch.Start(run);
    for (int step = 1; step <= 60; ++step) {
      ASSERT_EQ(literal::StepScene(run, s), StepResult::Ok);
      const StopClause& c = parsed.condition->clauses[0];
      Extended figure = 0;
      bool expected = false;
      switch (c.figure) {
        case StopFigure::Closest: figure = LiteralClosest(run); break;
        case StopFigure::Kinetic: figure = LiteralKinetic(run); break;
        case StopFigure::TaonValue: figure = run.X[5]; break;
        default: break;
      }
      if (c.figure == StopFigure::Step) expected = step >= 40;
      else expected = c.comparison == StopComparison::Below ? figure < c.bound : figure > c.bound;
      // The watch is asked again after it has reported, so each answer must come from the state
      // and step at hand: step >= 40 gives nothing up to step 39 and an event at each of the steps
      // 40 to 60.
      const auto event = watch.Check(run, step);
      ASSERT_EQ(event.has_value(), expected) << condition << " at step " << step;
      if (event && c.figure != StopFigure::Step) EXPECT_TRUE(SameBits(event->value, figure)) << condition;
    }
  }
}

TEST(StopWatch, DriftCountsFromTheStartAndTheMessageNamesStepFigureAndPair) {
  Global g = MakeSixtyTaonScene();
  const LawSettings s;
  // Taken before the step, since drift is measured against the energy of the scene given to Start.
  const Extended reference = DiagnoseScene(g, s).total;
  StopWatch watch(*ParseStopCondition("drift > 1e-30 or closest < 1e-9").condition, s);
  watch.Start(g);
  ASSERT_EQ(literal::StepScene(g, s), StepResult::Ok);
  // Only one step was made; the number is the caller's, and the message shows it grouped as
  // 41,207. The bound 1e-30 is far below the 80-bit precision, so even a last-bit change of the
  // total exceeds it.
  const auto event = watch.Check(g, 41207);
  ASSERT_TRUE(event);
  const Extended drift = fabsl((DiagnoseScene(g, s).total - reference) / fabsl(reference));
  EXPECT_TRUE(SameBits(event->value, drift));
  char expected[64];
  std::snprintf(expected, sizeof expected, "stopped at step 41,207: drift %.6Lg", drift);
  EXPECT_EQ(event->Message(), expected);

  StopWatch closest(*ParseStopCondition("closest > 0").condition, s);
  closest.Start(g);
  const auto pairEvent = closest.Check(g, 7);
  ASSERT_TRUE(pairEvent);
  const ClosestPair pair = DiagnoseScene(g, s).closest;
  std::snprintf(expected, sizeof expected, "stopped at step 7: closest %.6Lg (taons %d and %d)", LiteralClosest(g),
                pair.k, pair.j);
  EXPECT_EQ(pairEvent->Message(), expected);
}

TEST(StopWatch, AnAbsentTaonOrTooFewTaonsMeetNothing) {
  Global g = MakeEasySquareScene();  // taons 1 to 4
  // The two clauses together cover every number, so any value read from the absent slot would meet
  // one of them. Neither clause needs a starting energy, and the watch is checked without Start.
  StopWatch watch(*ParseStopCondition("taon 9.x < 1 or taon 9.x > -1").condition, {});
  EXPECT_FALSE(watch.Check(g, 1));
  g.TaonPresent[2] = g.TaonPresent[3] = g.TaonPresent[4] = 0;
  // Only taon 1 is left, so there is no pair. An infinite distance standing for "none" would meet
  // closest > -1, and a zero would meet both clauses.
  StopWatch lonely(*ParseStopCondition("closest < 1e300 or closest > -1").condition, {});
  EXPECT_FALSE(lonely.Check(g, 1));
}

// Groups are counted from the right, so the first may be short: 41207 splits into 41 and 207,
// while 999 needs no comma.
TEST(GroupedNumber, PutsCommasBetweenGroupsOfThree) {
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(41207), "41,207");
  EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
}

}  // namespace
}  // namespace orb
