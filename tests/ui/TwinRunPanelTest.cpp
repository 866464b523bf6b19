/*
 * Checks the twin run of the diagnostics window, in which two copies of a scene that differ by a
 * few units in the last place of one value are stepped and compared at intervals. A short run is
 * replayed here with the literal law and matched row by row; a longer one checks the line fitted
 * to the growing distance and the text that reports it. Both tests set the panel's choices before
 * they start the run.
 */
#include <QPushButton>

#include "figures/SampleScenes.h"
#include "session/TwinRun.h"
#include "session/UlpDistance.h"
#include "storage/ExtendedCodec.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"
#include "ui/DiagnosticsWindow.h"
#include "ui/MainFormFixture.h"
#include "ui/TwinRunPanel.h"

namespace orb::test {
namespace {

class TwinRunPanelTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    writeStartFile(QFile::encodeName(writeScene(QStringLiteral("sixty.tgrv"), MakeSixtyTaonScene())));
    open();
    triggerAction("Diagnostics1");
    panel_ = form_->diagnosticsWindow()->twinRun();
    ASSERT_NE(panel_, nullptr);
  }
  TwinRunPanel* panel_ = nullptr;
};

// The rows are those of the scene and its twin under the written law; the
// window's own scene is not touched, and the plot and the fit line show them.
TEST_F(TwinRunPanelTest, RunsTheSceneAndItsTwinAsTheLiteralLawAndLeavesTheSceneAlone) {
  const Global before = g();
  // Taon 20, its U, moved by -7 units in the last place, for 25 steps with a row every 10.
  panel_->choose(20, 3, -7, 25, 10);
  panel_->findChild<QPushButton*>(QStringLiteral("RunTwins"))->click();
  EXPECT_TRUE(testing::SameStepState(g(), before));
  EXPECT_EQ(g().StepCount, before.StepCount);

  Global a = before, b = before;
  b.U[20] = DecodeExtended(StepByUlps(EncodeExtended(b.U[20]), -7)->data());
  AlignCompanions(b, 20);
  const LawSettings s = form_->lawSettings();
  const std::vector<TwinDivergence>& rows = panel_->rows();
  // Rows stand at steps 0, 10, 20 and 25: the start has one, and so has the last step although 25
  // is no multiple of 10.
  ASSERT_EQ(rows.size(), 4u);
  // Steps already made by both twins. It carries over from row to row, so the replay advances by
  // 0, 10, 10 and 5 steps; this relies on the rows being in ascending order of step.
  std::int64_t made = 0;
  for (const TwinDivergence& row : rows) {
    for (; made < row.step; ++made) {
      ASSERT_EQ(literal::StepScene(a, s), StepResult::Ok);
      ASSERT_EQ(literal::StepScene(b, s), StepResult::Ok);
    }
    const TwinDivergence expected = CompareTwins(a, b, row.step);
    EXPECT_TRUE(row.maxUlp == expected.maxUlp) << row.step;
    EXPECT_TRUE(SameBits(row.positionDistance, expected.positionDistance)) << row.step;
  }
  EXPECT_EQ(rows.back().step, 25);
  // No step has been made at the first row, so the largest difference is the shift itself, counted
  // without its sign.
  EXPECT_TRUE(rows[0].maxUlp == 7);
  EXPECT_EQ(panel_->resultText(), QString::fromStdString(panel_->fit().Description()).replace(0, 1, QStringLiteral("N")) +
                                      QStringLiteral("."))
      << panel_->resultText().toStdString();
}

TEST_F(TwinRunPanelTest, ALongerRunFitsTheGrowthAndSaysHow) {
  panel_->choose(5, 0, 1000, 3000, 100);
  panel_->runOrStop();
  // 3000 steps at intervals of 100 give 30 rows, and the start adds one.
  ASSERT_EQ(panel_->rows().size(), 31u);
  const GrowthFit& fit = panel_->fit();
  ASSERT_TRUE(fit.found) << panel_->resultText().toStdString();
  EXPECT_GT(fit.slope, 0) << "the twins part";
  EXPECT_TRUE(panel_->resultText().startsWith(QStringLiteral("Least-squares line of log10 distance")));
  EXPECT_NE(panel_->resultText().indexOf(QStringLiteral("Lyapunov exponent")), -1);
  // A row whose logarithm is not finite, as that of a zero distance, has no place on the plot and
  // must not be counted as a point.
  EXPECT_EQ(panel_->pointCount(), static_cast<int>(std::count_if(panel_->rows().begin(), panel_->rows().end(),
                                                                  [](const TwinDivergence& d) {
                                                                    return std::isfinite(d.log10PositionDistance);
                                                                  })));
  EXPECT_EQ(fit.Description(), FitGrowth(panel_->rows(), g().Dt).Description());
}

}  // namespace
}  // namespace orb::test
