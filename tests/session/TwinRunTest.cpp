/*
 * Checks the measuring of how two nearly equal scenes drift apart, from single values up to whole
 * runs. StepByUlps is tested first because the later scene tests use it to plant differences of
 * known size. CompareTwins must report those differences, and then itself supplies the expected
 * rows for RunTwins, applied to states that the literal law steps independently. FitGrowth gets
 * rows computed from a formula instead, so its slope and range can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "figures/SampleScenes.h"
#include "model/ExtendedBits.h"
#include "session/ExactValue.h"
#include "session/TwinRun.h"
#include "session/UlpDistance.h"
#include "testkit/LiteralLaw.h"

namespace orb {
namespace {

ExtendedBytes Bytes(const char* hex) { return ParseExactText(hex).value(); }

// Every move lands |n| ULPs away as UlpDistance counts them, and moving back
// gives the same bytes; through zero, the subnormals and the top of the range.
TEST(StepByUlps, MovesByExactlyNValuesAsTheDistanceCountsThem) {
  // Sign and exponent take the first four hex digits, the significand the other sixteen. The list
  // holds 1, -1, subnormals on both sides of zero, zero, the smallest normal, a value 15 steps
  // below the largest finite one, and 0.1.
  const char* values[] = {"3FFF8000000000000000", "BFFF8000000000000000", "00000000000000000003",
                          "80000000000000000001", "00000000000000000000", "00018000000000000000",
                          "7FFEFFFFFFFFFFFFFFF0", "3FFBCCCCCCCCCCCCCCCD"};
  // One exponent spans 2^63 normal values, so from 1 the last move lands on 2 and the move by
  // -2^64 lands on 0.25. Magnitudes of this size need 128 bits.
  const __int128 moves[] = {1, -1, 5, -5, 1000, -(static_cast<__int128>(1) << 64), static_cast<__int128>(1) << 63};
  for (const char* hex : values) {
    for (const __int128 n : moves) {
      const auto moved = StepByUlps(Bytes(hex), n);
      // From 7FFEFFFFFFFFFFFFFFF0 the moves by 1 and 5 fit, while 1000 and 2^63 pass the largest
      // finite value and give no result.
      if (!moved) {
        EXPECT_TRUE(ExactText(Bytes(hex)).rfind("7FFE", 0) == 0) << hex << " refuses only beyond the top";
        continue;
      }
      EXPECT_TRUE(UlpDistance(Bytes(hex), *moved) == static_cast<unsigned __int128>(n < 0 ? -n : n)) << hex;
      const auto back = StepByUlps(*moved, -n);
      ASSERT_TRUE(back) << hex;
      // Zero has two encodings, so a way back to it is not held to the sign it started with.
      const bool zero = DecodeExtended(Bytes(hex).data()) == 0;
      if (!zero) EXPECT_EQ(ExactText(*back), hex);
    }
  }
  EXPECT_EQ(ExactText(*StepByUlps(Bytes("3FFF8000000000000000"), 1)), "3FFF8000000000000001");
  EXPECT_EQ(ExactText(*StepByUlps(Bytes("3FFF8000000000000000"), -1)), "3FFEFFFFFFFFFFFFFFFF");
  // Both zeros count as one position: two steps down from the smallest positive subnormal reach
  // the smallest negative one, not -0.
  EXPECT_EQ(ExactText(*StepByUlps(Bytes("00000000000000000001"), -2)), "80000000000000000001");
  EXPECT_EQ(ExactText(*StepByUlps(Bytes("80000000000000000000"), 0)), "80000000000000000000");
  EXPECT_FALSE(StepByUlps(Bytes("7FFEFFFFFFFFFFFFFFFF"), 1)) << "the infinity is no result";
  EXPECT_FALSE(StepByUlps(Bytes("7FFFC000000000000000"), 1)) << "a NaN";
  EXPECT_FALSE(StepByUlps(Bytes("3FFF0000000000000001"), 1)) << "an unnormal";
}

TEST(CompareTwins, FindsTheLargestUlpDistanceAndPositionDistanceAndNotesWhatTheyLeaveOut) {
  Global a = MakeSixtyTaonScene();
  Global b = a;
  // The planted moves differ in size, taon and quantity, so the maximum of 5 can only come from Y
  // of taon 3.
  b.Y[3] = DecodeExtended(StepByUlps(EncodeExtended(a.Y[3]), 5)->data());
  b.X[7] = DecodeExtended(StepByUlps(EncodeExtended(a.X[7]), -2)->data());
  b.W[9] = DecodeExtended(StepByUlps(EncodeExtended(a.W[9]), 4)->data());
  const TwinDivergence d = CompareTwins(a, b, 12);
  EXPECT_EQ(d.step, 12);
  EXPECT_TRUE(d.maxUlp == 5);
  EXPECT_EQ(d.taon, 3);
  EXPECT_EQ(d.quantity, 1);
  // The expected distance is the largest single coordinate difference, not a Euclidean length, and
  // the change in W has no part in it.
  const Extended dy = a.Y[3] - b.Y[3], dx = a.X[7] - b.X[7];
  EXPECT_TRUE(SameBits(d.positionDistance, fmaxl(fabsl(dy), fabsl(dx))));
  EXPECT_TRUE(SameBits(d.log10PositionDistance, log10l(d.positionDistance)));
  EXPECT_TRUE(d.notes.empty());

  const TwinDivergence same = CompareTwins(a, a, 0);
  EXPECT_TRUE(same.maxUlp == 0);
  EXPECT_EQ(same.taon, 0);
  // Identical scenes have distance 0, whose logarithm is minus infinity; code that uses these rows
  // has to cope with that.
  EXPECT_EQ(same.log10PositionDistance, -std::numeric_limits<Extended>::infinity());

  b = a;
  b.TaonPresent[4] = 0;
  b.U[2] = NAN;
  a.Z[6] = INFINITY;
  const TwinDivergence odd = CompareTwins(a, b, 1);
  // Notes come in taon order, although the test makes the changes in the order 4, 2, 6.
  const std::vector<std::string> notes = {"taon 2 u is NaN in B", "taon 4 present only in A", "taon 6 z is infinite in A"};
  EXPECT_EQ(odd.notes, notes);
  EXPECT_TRUE(std::isinf(odd.positionDistance)) << "an infinite position is infinitely far";
}

// The rows of a twin run are the comparisons of the two states the literal
// law leaves at steps 0, K, 2K, ... and the last.
TEST(RunTwins, RowsAreTheComparisonsOfTheStatesTheLiteralLawLeaves) {
  const Global a = MakeSixtyTaonScene();
  Global b = a;
  b.X[11] = DecodeExtended(StepByUlps(EncodeExtended(a.X[11]), 1000)->data());
  LawSettings s;
  s.formula = Formula::PE;
  Stepper engineA, engineB;
  // Only one engine gets three threads, yet its rows must still match the literal law bit for bit.
  engineA.SetThreads(3);
  // The runs work on copies, so a and b remain the starting states for the literal replay below.
  Global runA = a, runB = b;
  std::vector<TwinDivergence> rows;
  const TwinRunOutcome outcome = RunTwins(engineA, runA, engineB, runB, s, 23, 10, [&](const TwinDivergence& d) {
    rows.push_back(d);
    return true;
  });
  EXPECT_EQ(outcome.stepsDone, 23);
  EXPECT_EQ(outcome.faultedScene, 0);
  ASSERT_EQ(rows.size(), 4u);
  Global literalA = a, literalB = b;
  std::int64_t made = 0;
  for (const std::int64_t step : {0, 10, 20, 23}) {
    // The count carries over from row to row, so the literal scenes advance by 10, 10 and then 3
    // steps instead of starting again.
    for (; made < step; ++made) {
      ASSERT_EQ(literal::StepScene(literalA, s), StepResult::Ok);
      ASSERT_EQ(literal::StepScene(literalB, s), StepResult::Ok);
    }
    // The last row needs its own case because 23 / 10 would pick row 2, which belongs to step 20.
    const TwinDivergence& row = rows[static_cast<std::size_t>(step == 0 ? 0 : step == 23 ? 3 : step / 10)];
    const TwinDivergence expected = CompareTwins(literalA, literalB, step);
    EXPECT_EQ(row.step, step);
    EXPECT_TRUE(row.maxUlp == expected.maxUlp) << step;
    EXPECT_EQ(row.taon, expected.taon) << step;
    EXPECT_EQ(row.quantity, expected.quantity) << step;
    EXPECT_TRUE(SameBits(row.positionDistance, expected.positionDistance)) << step;
  }
  // Guards against a hollow pass in which the twins had become equal and the rows merely agreed on
  // zero.
  EXPECT_TRUE(rows[3].maxUlp > 0);

  std::int64_t calls = 0;
  // With a row at every step the calls come at steps 0, 1 and 2; the third returns false, which
  // ends the run after two steps.
  const TwinRunOutcome stopped = RunTwins(engineA, runA, engineB, runB, s, 100, 1, [&](const TwinDivergence&) {
    return ++calls < 3;
  });
  EXPECT_TRUE(stopped.interrupted);
  EXPECT_EQ(stopped.stepsDone, 2);
}

}  // namespace
}  // namespace orb

namespace orb {
namespace {

// Rows of a distance that grows as 3e-18 · 10^(2 t) until it levels off at
// 1: the fit takes the growth only, and finds the slope and exponent.
TEST(FitGrowth, FitsTheGrowthBeforeTheDistanceLevelsOff) {
  std::vector<TwinDivergence> rows;
  const Extended dt = 0.01L;
  for (std::int64_t step = 0; step <= 1000; step += 50) {
    TwinDivergence d;
    d.step = step;
    const Extended t = step * dt;
    d.positionDistance = step == 0 ? 0 : fminl(3e-18L * powl(10, 2 * t), 1);
    d.log10PositionDistance = log10l(d.positionDistance);
    rows.push_back(d);
  }
  const GrowthFit fit = FitGrowth(rows, dt);
  ASSERT_TRUE(fit.found);
  // Step 0 has distance 0 and no finite logarithm, so the fit starts at the next row.
  EXPECT_EQ(fit.firstStep, 50);
  EXPECT_EQ(fit.lastStep, 800) << "the last below a tenth of 1: t = 8, 3e-2";
  // Steps 50 to 800 in fifties make 16 rows; step 850 is left out, its distance being already 0.3.
  EXPECT_EQ(fit.rows, 16);
  EXPECT_NEAR(fit.slope, 2.0, 1e-9);
  EXPECT_NEAR(fit.intercept, std::log10(3e-18), 1e-9);
  // The slope counts powers of ten per unit of time, the exponent powers of e, hence the factor ln
  // 10.
  EXPECT_NEAR(fit.exponent, 2.0 * std::log(10.0), 1e-9);
  EXPECT_NE(fit.Description().find("steps 50 to 800"), std::string::npos) << fit.Description();

  // Grown less than a thousandfold: every row from the first apart is growth.
  rows.resize(4);
  const GrowthFit early = FitGrowth(rows, dt);
  ASSERT_TRUE(early.found);
  EXPECT_FALSE(early.levelledOff);
  EXPECT_EQ(early.lastStep, 150);
  EXPECT_NEAR(early.slope, 2.0, 1e-9);

  // Of steps 0, 50 and 100 only the last two have a distance above zero, and a fit needs more than
  // two such rows.
  rows.resize(3);
  EXPECT_FALSE(FitGrowth(rows, dt).found) << "two rows of growth";
  EXPECT_EQ(FitGrowth(rows, dt).Description().rfind("no fit", 0), 0u);
}

}  // namespace
}  // namespace orb
