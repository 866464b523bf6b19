// A run's figures at regular steps: which steps are kept within the bound,
// that each kept step has the figures of the written law's state there,
// and that a series cleared while its figures are computed takes none of them.
#include "session/StepDiagnostics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "figures/SampleScenes.h"
#include "session/DiagnosticsTable.h"
#include "testkit/LiteralLaw.h"

namespace orb {
namespace {

std::vector<std::int64_t> StepsOf(const StepDiagnostics& s) {
  std::vector<std::int64_t> steps;
  for (const StepDiagnostics::Sample& x : s.Samples()) steps.push_back(x.step);
  return steps;
}

// Steps 0, K, 2K, ... and the last, K doubling when the bound fills; every
// kept step's row is the written law's state at that step.
TEST(StepDiagnostics, KeepsRegularStepsOfTheWrittenLawsStates) {
  struct Case {
    std::size_t capacity;
    std::int64_t every;  // 0: automatic
    std::int64_t steps;
    std::int64_t spacing;
  };
  const Case cases[] = {{10, 0, 9, 1}, {10, 0, 10, 2}, {10, 0, 45, 8}, {4, 3, 20, 6}, {16, 5, 23, 5}};
  const LawSettings law;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.capacity << " kept, every " << c.every << ", " << c.steps << " steps");
    StepDiagnostics series(c.capacity);
    series.SetEvery(c.every);
    Global g = MakeEasySquareScene();
    const Extended reference = DiagnoseScene(g, law).total;
    std::vector<std::string> rows = {DiagnosticsTableRow(0, DiagnoseScene(g, law), reference)};
    series.Begin(g, law);
    for (std::int64_t n = 1; n <= c.steps; ++n) {
      ASSERT_EQ(literal::StepScene(g, law), StepResult::Ok);
      rows.push_back(DiagnosticsTableRow(n, DiagnoseScene(g, law), reference));
      if (series.Wants(n)) series.Record(n, g, law);
    }
    series.Finish(c.steps, g, law);
    series.Complete();
    EXPECT_EQ(series.Spacing(), c.spacing);
    std::vector<std::int64_t> want;
    for (std::int64_t n = 0; n <= c.steps; n += c.spacing) want.push_back(n);
    if (want.back() != c.steps) want.push_back(c.steps);
    EXPECT_EQ(StepsOf(series), want);
    EXPECT_LE(series.Samples().size(), c.capacity + 1);  // the last step may come beyond the grid
    std::string table = DiagnosticsTableHeader();
    for (std::int64_t n : want) table += rows[static_cast<std::size_t>(n)];
    EXPECT_EQ(series.Table(), table);
  }
}

TEST(StepDiagnostics, ClearDropsTheFiguresUnderWayAndWantsNothingUntilTheNextRun) {
  StepDiagnostics series(100);
  const Global sixty = MakeSixtyTaonScene();
  LawSettings pes;
  pes.formula = Formula::PES;  // slow figures: the batch is still under way at the Clear
  series.Begin(sixty, pes);
  for (std::int64_t n = 1; n <= 20; ++n) series.Record(n, sixty, pes);
  series.Clear();
  EXPECT_FALSE(series.Wants(0));
  series.Complete();
  EXPECT_TRUE(series.Samples().empty());
  EXPECT_EQ(series.Waiting(), 0u);

  const Global square = MakeEasySquareScene();
  series.Begin(square, {});
  series.Finish(0, square, {});
  series.Complete();
  ASSERT_EQ(StepsOf(series), std::vector<std::int64_t>{0});
  EXPECT_EQ(series.Samples()[0].figures.presentTaons, 4);
}

}  // namespace
}  // namespace orb
