/*
 * Checks the stop condition from its dialog to the end of a run: which texts the dialog takes,
 * refuses or clears, and where a run with a condition ends by itself. The fixture opens the window
 * on a scene and brings up the dialog before each test. The expected stopping step is worked out
 * apart from the window, by stepping a copy of the scene with the literal law and measuring the
 * closest pair with a plain loop.
 */
#include <cmath>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "figures/SampleScenes.h"
#include "session/DecimalValue.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"
#include "ui/HistoryWindow.h"
#include "ui/MainFormFixture.h"
#include "ui/StopWhenDialog.h"

namespace orb::test {
namespace {

// A window on the sixty-taon scene, named by the start file.
class StopWhenTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    writeStartFile(QFile::encodeName(writeScene(QStringLiteral("sixty.tgrv"), MakeSixtyTaonScene())));
    open();
    triggerAction("StopWhen1");
    dialog_ = form_->stopWhenDialog();
    ASSERT_NE(dialog_, nullptr);
  }
  StopWhenDialog* dialog_ = nullptr;
};

// Starting j above k visits each pair once and never measures a taon against itself. With fewer
// than two taons present the result stays infinite, which is below no bound.
Extended LiteralClosest(const Global& g) {
  Extended best = INFINITY;
  for (int k = 1; k <= MaxTaons; ++k)
    for (int j = k + 1; j <= MaxTaons; ++j) {
      if (!g.TaonPresent[k] || !g.TaonPresent[j]) continue;
      const Extended dx = g.X[k] - g.X[j], dy = g.Y[k] - g.Y[j], dz = g.Z[k] - g.Z[j];
      best = fminl(best, sqrtl(dx * dx + dy * dy + dz * dz));
    }
  return best;
}

TEST_F(StopWhenTest, OkTakesOnlyAConditionThatReadsAndNamesThePlaceOfOneThatDoesNot) {
  dialog_->field()->setText(QStringLiteral("step >= 12"));
  dialog_->accept();
  EXPECT_FALSE(dialog_->isVisible());
  ASSERT_TRUE(dialog_->condition());
  EXPECT_EQ(dialog_->conditionText(), QStringLiteral("step >= 12"));

  triggerAction("StopWhen1");
  EXPECT_EQ(dialog_->field()->text(), QStringLiteral("step >= 12")) << "shown again with the condition set";
  dialog_->field()->setText(QStringLiteral("closest < 0,05"));
  dialog_->accept();
  EXPECT_TRUE(dialog_->isVisible()) << "a condition that does not read keeps the dialog open";
  // Characters count from 1: "closest" fills 1 to 7, the blanks are 8 and 10, "<" is 9, so the
  // number begins at 11.
  EXPECT_EQ(dialog_->problem(), QStringLiteral("at character 11 ('0,05'): X must be a decimal number"));
  EXPECT_EQ(dialog_->conditionText(), QStringLiteral("step >= 12")) << "the condition set stays";

  EXPECT_TRUE(dialog_->apply(QStringLiteral("  ")));
  EXPECT_FALSE(dialog_->condition()) << "an empty text clears it";
}

// The run stops by itself after the step the written law meets the
// condition at, says which and why, and History goes back to it.
TEST_F(StopWhenTest, ARunStopsAtTheLiteralEventAndHistoryGoesBackToIt) {
  Global literal = g();
  // The index is the step count: states[0] is the start and states[i] the scene after i steps.
  std::vector<Global> states = {literal};
  for (int i = 1; i <= 40; ++i) {
    ASSERT_EQ(literal::StepScene(literal, form_->lawSettings()), StepResult::Ok);
    literal.StepCount = i;
    states.push_back(literal);
  }
  // For a distance below 1, stepping towards 1 gives the next larger Extended, so the strict "<"
  // holds at step 30. The search below therefore ends at 30 at the latest, or sooner if an earlier
  // step came as close, and stays inside the 41 states.
  const Extended bound = nextafterl(LiteralClosest(states[30]), 1);
  int event = 1;
  while (!(LiteralClosest(states[static_cast<std::size_t>(event)]) < bound)) ++event;
  // The step part cannot be met before the event, but it ends the run at step 500 if the distance
  // part should fail to, so the test fails instead of hanging.
  const QString condition =
      QStringLiteral("step >= 500 or closest < ") + QString::fromStdString(DecimalText(EncodeExtended(bound)));
  ASSERT_TRUE(dialog_->apply(condition)) << dialog_->problem().toStdString();
  dialog_->hide();

  triggerAction("History1");
  QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
  EXPECT_EQ(child<QPushButton>("Go")->text(), QStringLiteral("Go")) << "idle again";
  EXPECT_EQ(g().StepCount, event);
  EXPECT_TRUE(testing::SameStepState(g(), states[static_cast<std::size_t>(event)]));
  ASSERT_TRUE(form_->lastStopEvent());
  ASSERT_FALSE(prompts_.notices.empty());
  EXPECT_EQ(prompts_.notices.back(), QString::fromStdString(form_->lastStopEvent()->Message()));
  EXPECT_TRUE(prompts_.notices.back().startsWith(QStringLiteral("stopped at step %1: closest ").arg(event)))
      << prompts_.notices.back().toStdString();

  HistoryWindow* history = form_->historyWindow();
  auto* goToEvent = history->findChild<QPushButton*>(QStringLiteral("GoToEvent"));
  ASSERT_TRUE(goToEvent->isEnabled());
  // Going back to step 0 first makes the move to the event a real one; the scene already stands at
  // the event when the run ends.
  history->choose(0);
  history->findChild<QPushButton*>(QStringLiteral("GoToStep"))->click();
  EXPECT_EQ(g().StepCount, 0);
  goToEvent->click();
  EXPECT_EQ(g().StepCount, event);
  EXPECT_TRUE(testing::SameStepState(g(), states[static_cast<std::size_t>(event)]));

  // Without a condition, a run goes on until Stop.
  ASSERT_TRUE(dialog_->apply(QString()));
  runSteps(3);
  EXPECT_EQ(g().StepCount, event + 3);
  EXPECT_FALSE(form_->lastStopEvent());
}

}  // namespace
}  // namespace orb::test
