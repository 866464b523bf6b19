// The one-shot calibration: the candidates it tries, the count it settles
// on from the total time of each, and that it then stays put.

#include "threads/CountCalibration.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace orb::threads {
namespace {

// Runs a calibration for `ruleCount` on a machine whose pass on n threads
// takes passNs(n, round); returns the counts tried in order and the count
// chosen.
template <class PassNs>
std::pair<std::vector<int>, int> Calibrate(int ruleCount, PassNs passNs) {
  CountCalibration c;
  c.Start(ruleCount);
  std::vector<int> tried;
  std::map<int, int> rounds;
  while (!c.Done()) {
    const int n = c.Next();
    tried.push_back(n);
    c.Record(passNs(n, rounds[n]++));
  }
  return {tried, c.Next()};
}

TEST(CountCalibration, TriesTheRuleCountAndItsHalvesInTurnForSomeTime) {
  // Each count twice in a row: a pass that wakes its threads, a pass counted.
  const std::vector<int> once = {15, 15, 8, 8, 4, 4, 2, 2, 1, 1};
  // Passes of 0.5 ms: a round takes 5 ms, so four rounds make the 20 ms.
  auto [tried, chosen] = Calibrate(15, [](int, int) { return 500'000; });
  std::vector<int> expected = {15};  // the warm-up pass
  for (int round = 0; round < 4; ++round) expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(tried, expected);
  EXPECT_EQ(chosen, 15);  // all as fast: the most threads
  // Long passes: the least number of rounds; short ones: the most.
  EXPECT_EQ(Calibrate(15, [](int, int) { return 50'000'000; }).first.size(), 1 + 10 * CountCalibration::MinRounds);
  EXPECT_EQ(Calibrate(15, [](int, int) { return 1'000; }).first.size(), 1 + 10 * CountCalibration::MaxRounds);
  // Nothing to choose from: no pass is spent.
  CountCalibration one;
  one.Start(1);
  EXPECT_TRUE(one.Done());
  EXPECT_EQ(one.Next(), 1);
}

TEST(CountCalibration, ChoosesByTheTotalPreferringMoreThreadsWhenAsFast) {
  const struct {
    std::string machine;
    int ruleCount;
    std::int64_t (*passNs)(int n, int round);
    int chosen;
  } table[] = {
      {"quiet: more is faster", 8, [](int n, int) -> std::int64_t { return 280'000 / n + 15'000; }, 8},
      {"busy: one thread is fastest", 15, [](int n, int) -> std::int64_t { return n == 1 ? 280'000 : 480'000; }, 1},
      {"busy: four is fastest", 15,
       [](int n, int) -> std::int64_t { return n == 4 ? 100'000 : n == 1 ? 280'000 : 150'000; }, 4},
      {"one counted pass held up on 15 counts", 15,
       [](int n, int round) -> std::int64_t { return n == 15 ? (round == 2 ? 3'000'000 : 100'000) : 200'000; }, 8},
      // Round 0 is the warm-up, odd rounds the first pass after a change of count.
      {"the first pass after a change of count does not count", 15,
       [](int n, int round) -> std::int64_t { return n == 15 ? (round % 2 == 1 ? 900'000 : 100'000) : 200'000; }, 15},
      {"the slow warm-up pass does not count", 15,
       [](int n, int round) -> std::int64_t { return n == 15 ? (round == 0 ? 9'000'000 : 100'000) : 200'000; }, 15},
      {"8 within a tenth of 4: the larger", 15,
       [](int n, int) -> std::int64_t { return n == 4 ? 100'000 : n == 8 ? 109'000 : 300'000; }, 8},
      {"4 a little more than a tenth faster", 15,
       [](int n, int) -> std::int64_t { return n == 4 ? 100'000 : n == 8 ? 111'000 : 300'000; }, 4},
  };
  for (const auto& row : table) EXPECT_EQ(Calibrate(row.ruleCount, row.passNs).second, row.chosen) << row.machine;
}

// Once chosen the count stays, whatever passes it is told of after, until
// the next Start.
TEST(CountCalibration, StaysFixedOnceChosen) {
  CountCalibration c;
  c.Start(4);
  while (!c.Done()) c.Record(c.Next() == 2 ? 50'000 : 90'000);
  ASSERT_EQ(c.Next(), 2);
  for (int i = 0; i < 100; ++i) c.Record(i % 2 ? 1 : 10'000'000);
  EXPECT_EQ(c.Next(), 2);
  c.Start(4);
  EXPECT_FALSE(c.Done());
  EXPECT_EQ(c.Next(), 4);
}

}  // namespace
}  // namespace orb::threads
