#include <cstdlib>

#include <QDir>
#include <QLabel>

#include "figures/SampleScenes.h"
#include "testkit/DynamicsFixtures.h"
#include "ui/MainFormFixture.h"
#include "ui/SweepResultsWindow.h"

namespace orb::test {
namespace {

// A sweep's output folder: two points of a grid over dt and B1 and one with
// "PES", "taoscope" and Cool; each point file a scene of its own, and the
// base scene the points started from.
class SweepResultsWindowTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    writeStartFile(QFile::encodeName(path(QStringLiteral("gone.tgrv"))));
    QDir(path(QString())).mkpath(QStringLiteral("out/points"));
    base_ = MakeSixtyTaonScene();
    base_.Y[2] = base_.YNext[2] = base_.PlotY[2] = -0.375L;
    writeScene(QStringLiteral("out/base.tgrv"), base_);
    for (int n = 1; n <= 3; ++n) {
      Global g = MakeSixtyTaonScene();
      g.X[1] = g.XNext[1] = g.PlotX[1] = 0.125L * n;
      scenes_.push_back(g);
      writeScene(QStringLiteral("out/points/%1.tgrv").arg(n, 5, 10, QLatin1Char('0')), g);
    }
    writeFile(path(QStringLiteral("out/results.csv")),
              "point,dt,B1,formula,mode,cool,outcome,file,kinetic,drift\n"
              "1,0.001,2,E,,,ok,points/00001.tgrv,1.5,0.1\n"
              "2,0.002,2,E,,,ok,points/00002.tgrv,2.5,0.2\n"
              "3,0.002,3,PES,taoscope,true,ok,points/00003.tgrv,3.5,nan\n");
    open();
    dialogs_.openPaths = {path(QStringLiteral("out/results.csv"))};
    triggerAction("OpenSweep1");
    window_ = form_->sweepResultsWindow();
    ASSERT_NE(window_, nullptr);
  }
  // The base scene with a point's dt and B1, read here by the C library.
  Global startOf(const char* dt, const char* b1) const {
    Global start = base_;
    start.Dt = std::strtold(dt, nullptr);
    start.B1 = std::strtold(b1, nullptr);
    return start;
  }
  Global base_;
  std::vector<Global> scenes_;
  SweepResultsWindow* window_ = nullptr;
};

TEST_F(SweepResultsWindowTest, AClickOnACellOpensThatPointsStartWithItsLaw) {
  EXPECT_TRUE(window_->isVisible());
  window_->choose(0, 1, 0);  // dt across, B1 up, kinetic
  EXPECT_FALSE(window_->showsLine());
  ASSERT_EQ(window_->map().xs, (std::vector<std::string>{"0.001", "0.002"}));
  ASSERT_EQ(window_->map().ys, (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(window_->clickCell(0, 1), -1) << "no point at dt 0.001, B1 3";

  EXPECT_TRUE(window_->findChild<QLabel*>(QStringLiteral("SweepHint"))->text().contains(
      QStringLiteral("as its run started")));
  EXPECT_EQ(window_->clickCell(1, 1), 2);
  EXPECT_TRUE(testing::SameStepState(g(), startOf("0.002", "3")));
  EXPECT_EQ(g().StepCount, 0);
  const LawSettings law = form_->lawSettings();
  EXPECT_EQ(law.formula, Formula::PES);
  EXPECT_EQ(law.mode, DisplayMode::Taoscope);
  EXPECT_TRUE(law.Cool);
  EXPECT_EQ(QString::fromStdString(g().SceneFileName), path(QStringLiteral("out/points/00003.tgrv")));

  // One key: a line plot, whose points open as the cells do.
  window_->choose(0, -1, 1);
  EXPECT_TRUE(window_->showsLine());
  EXPECT_EQ(window_->clickCell(0, 0), 0);
  EXPECT_TRUE(testing::SameStepState(g(), startOf("0.001", "2")));
  EXPECT_EQ(form_->lawSettings().formula, Formula::E);
  EXPECT_FALSE(form_->lawSettings().Cool);
}

// The point file holds the point's final state: Save on a start opened under
// its name asks for another name, and the point file stays as the sweep wrote it.
TEST_F(SweepResultsWindowTest, SaveOnAPointsStartLeavesThePointFileAsTheSweepWroteIt) {
  const QString pointFile = path(QStringLiteral("out/points/00003.tgrv"));
  const QByteArray written = readFile(pointFile);
  window_->choose(0, 1, 0);
  ASSERT_EQ(window_->clickCell(1, 1), 2);
  ASSERT_EQ(QString::fromStdString(g().SceneFileName), pointFile);
  dialogs_.savePaths = {path(QStringLiteral("replay.tgrv"))};
  triggerAction("Save1");
  EXPECT_EQ(dialogs_.saveAsked, 1) << "Save goes to Save As";
  EXPECT_EQ(readFile(pointFile), written);
  EXPECT_EQ(readFile(path(QStringLiteral("replay.tgrv"))).size(), 3824);
  EXPECT_EQ(QString::fromStdString(g().SceneFileName), path(QStringLiteral("replay.tgrv")));
  // Saved under its new name, the scene is a file of its own again.
  triggerAction("Save1");
  EXPECT_EQ(dialogs_.saveAsked, 1);
}

// Results made without the base scene: a click opens the point's final
// scene, and the hint says so.
TEST_F(SweepResultsWindowTest, WithoutTheBaseSceneAClickOpensThePointsFinalScene) {
  ASSERT_TRUE(QFile::remove(path(QStringLiteral("out/base.tgrv"))));
  dialogs_.openPaths = {path(QStringLiteral("out/results.csv"))};
  triggerAction("OpenSweep1");
  window_ = form_->sweepResultsWindow();
  ASSERT_NE(window_, nullptr);
  EXPECT_TRUE(window_->findChild<QLabel*>(QStringLiteral("SweepHint"))->text().contains(
      QStringLiteral("final scene (these results hold no base.tgrv")));
  window_->choose(0, 1, 0);
  EXPECT_EQ(window_->clickCell(1, 1), 2);
  EXPECT_TRUE(testing::SameStepState(g(), scenes_[2]));
  EXPECT_EQ(form_->lawSettings().formula, Formula::PES);
  EXPECT_EQ(QString::fromStdString(g().SceneFileName), path(QStringLiteral("out/points/00003.tgrv")));
}

TEST_F(SweepResultsWindowTest, AFileThatIsNoSweepsResultsIsReported) {
  writeFile(path(QStringLiteral("other.csv")), "step,kinetic\n0,1\n");
  dialogs_.openPaths = {path(QStringLiteral("other.csv"))};
  triggerAction("OpenSweep1");
  ASSERT_FALSE(prompts_.errors.empty());
  EXPECT_TRUE(prompts_.errors.back().endsWith(QStringLiteral("not the results of a sweep (the first column is not 'point')")))
      << prompts_.errors.back().toStdString();
  EXPECT_EQ(form_->sweepResultsWindow(), window_) << "the results shown stay";
}

}  // namespace
}  // namespace orb::test
