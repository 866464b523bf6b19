#include <algorithm>
#include <cmath>
#include <limits>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "diagnostics/SceneDiagnostics.h"
#include "figures/SampleScenes.h"
#include "session/DiagnosticsTable.h"
#include "testkit/LiteralLaw.h"
#include "ui/DiagnosticsWindow.h"
#include "ui/ElidedLabel.h"
#include "ui/MainFormFixture.h"
#include "ui/RunStatusLine.h"
#include "view/NumberText.h"
#include "view/ShortestDecimal.h"

namespace orb::test {
namespace {

QString Number(Extended v) { return QString::fromStdString(FormatNumber(v)); }

// A window on the easy square (the start file names a missing scene).
class WatchTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    writeStartFile(QFile::encodeName(path(QStringLiteral("gone.tgrv"))));
  }
  DiagnosticsWindow& diagnostics() { return *form_->diagnosticsWindow(); }
  QString figure(const char* name) {
    auto* label = diagnostics().findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
  }
  QString status() { return form_->runStatusLine()->text(); }
  // Runs until `done` holds after a step, or a long way; then stops.
  void runUntil(const std::function<bool(int)>& done) {
    int made = 0;
    QPushButton* go = child<QPushButton>("Go");
    const auto c = QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int) {
      if (++made == 1) return;  // the run has started: Stop is not taken in the first step
      if (done(made) || made == 2000000) QTest::mouseClick(go, Qt::LeftButton);
    });
    QTest::mouseClick(go, Qt::LeftButton);
    QObject::disconnect(c);
  }
  // Counts the drawing's pixels that are neither black nor a taon's full colour.
  int fadedPixels() {
    const QImage& image = form_->canvasImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y) & 0xFFFFFF;
        if (p != colour::Black && p != colour::Lime && p != colour::Yellow && p != colour::Red) ++n;
      }
    return n;
  }
};

TEST_F(WatchTest, StatusLineShowsCountTimeRateFormulaAndMode) {
  open();
  // Whatever the time label shows.
  g().ShowTime = 0;
  runSteps(30);
  EXPECT_EQ(status(), QStringLiteral("Step 30    t = 0.03    E    Gravoscope"));

  // During a run it gives the rate between two looks at it.
  QString during;
  QElapsedTimer clock;
  runUntil([&](int made) {
    if (made == 2) clock.start();
    if (made == 2) form_->runStatusLine()->refresh();
    if (made < 3 || clock.elapsed() < 5) return false;
    form_->runStatusLine()->refresh();
    during = status();
    return true;
  });
  EXPECT_TRUE(during.contains(QStringLiteral(" steps/s on 1 thread    E    Gravoscope"))) << during.toStdString();
  EXPECT_TRUE(status().startsWith(QStringLiteral("Step %1    ").arg(g().StepCount)));
  EXPECT_FALSE(status().contains(QStringLiteral("steps/s"))) << "no rate once stopped";
}

TEST_F(WatchTest, StatusTimeIsTheSumOfTheTimeStepsMade) {
  open();
  runSteps(30);
  g().Dt = 0.002L;
  runSteps(20);
  // Steps × the Dt that stands now would give 0.1.
  Extended first = 0;
  for (int i = 0; i < 30; ++i) first += 0.001L;
  Extended sum = first;
  for (int i = 0; i < 20; ++i) sum += 0.002L;
  EXPECT_TRUE(SameBits(g().SimulatedTime, sum));
  EXPECT_EQ(status(), QStringLiteral("Step 50    t = %1    E    Gravoscope").arg(Number(sum)));
  // Undoing the second run puts its clock back with its steps.
  triggerAction("Undo1");
  EXPECT_TRUE(SameBits(g().SimulatedTime, first));
  EXPECT_EQ(status(), QStringLiteral("Step 30    t = %1    E    Gravoscope").arg(Number(first)));
}

TEST(RunStatusText, NamesTheFormulaItsSwitchesAndNonFiniteTimes) {
  struct Case { RunStatus status; double rate; const char* text; };
  RunStatus pes{7, 3.5L, {}, true};
  pes.settings.formula = Formula::PES;
  pes.settings.LeaveOutT1 = pes.settings.LeaveOutT3 = true;
  pes.settings.mode = DisplayMode::Taoscope;
  RunStatus pe{2, std::numeric_limits<Extended>::infinity(), {}, false};
  pe.settings.formula = Formula::PE;
  RunStatus shared = pes;
  shared.threads = 4;
  RunStatus one = pes;
  one.threads = 1;
  const Case cases[] = {
      {shared, 1234.4, "Step 7    t = 3.5    1234 steps/s on 4 threads    PES without (1+6)', (3-:-5)'    Taoscope"},
      {one, 99.6, "Step 7    t = 3.5    100 steps/s on 1 thread    PES without (1+6)', (3-:-5)'    Taoscope"},
      {pes, 1234.4, "Step 7    t = 3.5    1234 steps/s    PES without (1+6)', (3-:-5)'    Taoscope"},
      {pes, -1, "Step 7    t = 3.5    PES without (1+6)', (3-:-5)'    Taoscope"},
      {pes, 0, "Step 7    t = 3.5    run held by an open dialog    PES without (1+6)', (3-:-5)'    Taoscope"},
      {pe, 10, "Step 2    t = INF    PE    Gravoscope"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunStatusLine::describe(c.status, c.rate), QString::fromUtf8(c.text));
}

TEST_F(WatchTest, DiagnosticsWindowIsNotModalAndShowsTheFiguresOfTheScene) {
  open();
  QTest::mouseClick(child<QCheckBox>("Cool"), Qt::LeftButton);
  triggerAction("Diagnostics1");
  ASSERT_TRUE(diagnostics().isVisible());
  EXPECT_FALSE(diagnostics().isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  diagnostics().finishSampling();

  const SceneDiagnostics d = DiagnoseScene(g(), form_->lawSettings());
  EXPECT_EQ(figure("FiguresStep"), QStringLiteral("0"));
  EXPECT_EQ(figure("Kinetic"), Number(d.kinetic));
  EXPECT_EQ(figure("Potential"), Number(d.potential));
  EXPECT_EQ(figure("Total"), Number(d.total));
  EXPECT_EQ(figure("DriftSinceLoaded"), QStringLiteral("0"));
  EXPECT_EQ(figure("Momentum"), QStringLiteral("(%1, %2, %3)").arg(Number(d.momentum[0]), Number(d.momentum[1]), Number(d.momentum[2])));
  EXPECT_EQ(figure("Centre"), QStringLiteral("(%1, %2, %3)").arg(Number(d.centre[0]), Number(d.centre[1]), Number(d.centre[2])));
  EXPECT_EQ(figure("ClosestPair"), QStringLiteral("taons %1 and %2, distance %3").arg(d.closest.k).arg(d.closest.j).arg(Number(d.closest.distance)));
  EXPECT_EQ(figure("Conservation"),
            QStringLiteral("This law does not conserve energy and momentum for this scene: %1.").arg(QString::fromStdString(d.reason)));
  EXPECT_TRUE(figure("Conservation").contains(QStringLiteral("\"Cool\"")));

  QTest::mouseClick(child<QCheckBox>("Cool"), Qt::LeftButton);
  diagnostics().finishSampling();
  EXPECT_EQ(figure("Conservation"), QStringLiteral("This law conserves energy and momentum for this scene."));
}

// With the window open a run goes on while the figures follow it a few
// times a second; afterwards they are the last step's.
TEST_F(WatchTest, DiagnosticsFollowARun) {
  open();
  triggerAction("Diagnostics1");
  diagnostics().finishSampling();
  runUntil([&](int made) { return diagnostics().shownStep() > 0 && made >= 3; });
  EXPECT_TRUE(diagnostics().isVisible());
  diagnostics().finishSampling();
  EXPECT_EQ(diagnostics().shownStep(), g().StepCount);
  const SceneDiagnostics d = DiagnoseScene(g(), form_->lawSettings());
  EXPECT_EQ(figure("Total"), Number(d.total));
  EXPECT_NE(figure("DriftSinceRun"), QStringLiteral("-"));
  EXPECT_TRUE(prompts_.errors.empty());
}

// The run's series is recorded at regular steps while the window is hidden
// (its live figures compute nothing then); opened afterwards it plots and
// exports the whole run: the table tgrv run --diagnostics --every K writes,
// row for row the written law's states at steps 0, K, 2K, ... and the last.
TEST_F(WatchTest, HiddenDiagnosticsStillRecordTheRunAtRegularSteps) {
  open();
  const Global start = g();
  const LawSettings law = form_->lawSettings();
  runSteps(2501);
  EXPECT_EQ(diagnostics().shownStep(), -1) << "no live figures while hidden";
  StepDiagnostics& series = const_cast<StepDiagnostics&>(diagnostics().series());
  series.Complete();
  ASSERT_EQ(series.Spacing(), 2) << "2000 kept steps filled the bound once";

  std::string want = "step,kinetic,potential,total,drift,px,py,pz,closest_k,closest_j,closest_distance,conserved\n";
  Global literalState = start;
  const Extended reference = DiagnoseScene(start, law).total;
  want += DiagnosticsTableRow(0, DiagnoseScene(start, law), reference);
  for (int n = 1; n <= 2501; ++n) {
    ASSERT_EQ(literal::StepScene(literalState, law), StepResult::Ok);
    if (n % 2 == 0 || n == 2501) want += DiagnosticsTableRow(n, DiagnoseScene(literalState, law), reference);
  }

  triggerAction("Diagnostics1");
  const QString csv = path(QStringLiteral("figures.csv"));
  dialogs_.exportPaths.push_back(csv);
  QTest::mouseClick(diagnostics().findChild<QPushButton*>(QStringLiteral("ExportCsv")), Qt::LeftButton);
  ASSERT_EQ(dialogs_.exportAsked.size(), 1u);
  EXPECT_EQ(dialogs_.exportAsked[0].title, QStringLiteral("Export Diagnostics"));
  EXPECT_EQ(readFile(csv).toStdString(), want);
  EXPECT_EQ(diagnostics().findChild<QPushButton*>(QStringLiteral("ExportCsv"))->text(), QStringLiteral("&Export CSV..."));
}

// "Record every" sets the spacing of the next run's figures.
TEST_F(WatchTest, RecordEverySetsTheNextRunsSpacing) {
  open();
  auto* every = diagnostics().findChild<QComboBox*>(QStringLiteral("RecordEvery"));
  ASSERT_NE(every, nullptr);
  EXPECT_EQ(every->currentText(), QStringLiteral("Automatic"));
  every->setCurrentIndex(every->findText(QStringLiteral("10 steps")));
  runSteps(35);
  StepDiagnostics& series = const_cast<StepDiagnostics&>(diagnostics().series());
  series.Complete();
  std::vector<std::int64_t> steps;
  for (const auto& x : series.Samples()) steps.push_back(x.step);
  EXPECT_EQ(steps, (std::vector<std::int64_t>{0, 10, 20, 30, 35}));
}

// The window keeps the size it is given however long its figures get (the
// whole text is the tooltip), and each plot is saved as PNG or SVG.
TEST_F(WatchTest, DiagnosticsKeepTheirSizeAndSaveEachPlot) {
  open();
  runSteps(50);
  triggerAction("Diagnostics1");
  diagnostics().resize(460, 600);
  QApplication::processEvents();
  ASSERT_EQ(diagnostics().width(), 460) << "its design width fits";
  g().U[1] = -1.2345678901234567891e300L;
  g().V[2] = 9.8765432109876543211e-300L;
  diagnostics().finishSampling();
  QApplication::processEvents();
  EXPECT_EQ(diagnostics().width(), 460);
  auto* momentum = diagnostics().findChild<ElidedLabel*>(QStringLiteral("Momentum"));
  ASSERT_NE(momentum, nullptr);
  diagnostics().repaint();
  EXPECT_NE(momentum->shownText(), momentum->text()) << "cut short";
  EXPECT_EQ(momentum->toolTip(), momentum->text());

  const QString png = path(QStringLiteral("drift.png")), svg = path(QStringLiteral("kinetic.svg"));
  dialogs_.exportPaths = {png, svg};
  QTest::mouseClick(diagnostics().findChild<QPushButton*>(QStringLiteral("SaveDriftPlot")), Qt::LeftButton);
  QTest::mouseClick(diagnostics().findChild<QPushButton*>(QStringLiteral("SaveKineticPlot")), Qt::LeftButton);
  EXPECT_TRUE(prompts_.errors.empty());
  const QImage picture(png);
  EXPECT_FALSE(picture.isNull());
  EXPECT_GT(picture.width(), 100);
  const QByteArray vector = readFile(svg);
  EXPECT_TRUE(vector.startsWith("<?xml")) << vector.left(40).toStdString();
  EXPECT_TRUE(vector.contains("<svg"));
  EXPECT_TRUE(vector.contains("Kinetic energy"));
}

// Non-finite values show as the number text writes them, with no message.
TEST_F(WatchTest, NonFiniteFiguresReadInfOrNan) {
  open();
  triggerAction("Diagnostics1");
  g().U[1] = std::numeric_limits<Extended>::infinity();
  g().X[2] = std::numeric_limits<Extended>::quiet_NaN();
  diagnostics().finishSampling();
  EXPECT_EQ(figure("Kinetic"), QStringLiteral("INF"));
  EXPECT_EQ(figure("Centre").left(4), QStringLiteral("(NAN"));
  EXPECT_TRUE(prompts_.errors.empty());
}

// Two taons at one place: the run faults as before, and the figures are
// those of the last good step, with the pair at distance 0.
TEST_F(MainFormTest, DiagnosticsOfAFaultingRunShowTheLastGoodStep) {
  Global scene = MakeEasySquareScene();
  scene.X[2] = scene.XNext[2] = scene.X[1];
  scene.Y[2] = scene.YNext[2] = scene.Y[1];
  scene.Z[2] = scene.ZNext[2] = scene.Z[1];
  writeStartFile(QFile::encodeName(writeScene(QStringLiteral("clash.tgrv"), scene)));
  open();
  triggerAction("Diagnostics1");
  QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
  EXPECT_EQ(prompts_.errors, std::vector<QString>{QStringLiteral("Invalid floating point operation")});
  DiagnosticsWindow& w = *form_->diagnosticsWindow();
  w.finishSampling();
  EXPECT_EQ(w.shownStep(), 0);
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("ClosestPair"))->text(), QStringLiteral("taons 1 and 2, distance 0"));
  EXPECT_EQ(form_->runStatusLine()->text().left(9), QStringLiteral("Step 0   "));
}

TEST_F(WatchTest, TrailsDrawOnlyWhenTickedAndClearOnLoad) {
  open();
  ASSERT_FALSE(child<QAction>("Trails1")->isChecked());
  g().Dt = 0.05L;  // steps long enough to move the taons by pixels
  const int x1 = g().ScreenX[1], y1 = g().ScreenY[1];
  runSteps(300);
  ASSERT_GT(std::abs(g().ScreenX[1] - x1) + std::abs(g().ScreenY[1] - y1), 10);
  EXPECT_EQ(fadedPixels(), 0) << "the usual view has no trails";
  EXPECT_EQ(form_->workspace().Trails().size(), 0u);

  child<QAction>("Trails1")->trigger();
  ASSERT_TRUE(child<QAction>("Trails1")->isChecked());
  runSteps(300);
  // One drawing for each step that moved a taon by a pixel, up to 200.
  const std::size_t held = form_->workspace().Trails().size();
  EXPECT_GT(held, 10u);
  EXPECT_LE(held, 200u);
  EXPECT_GT(fadedPixels(), 0);

  child<QAction>("TrailLength50")->trigger();
  EXPECT_EQ(form_->workspace().Trails().length(), 50u);
  EXPECT_EQ(form_->workspace().Trails().size(), std::min<std::size_t>(held, 50));

  triggerAction("Daons1");  // the scene again: a load
  EXPECT_LE(form_->workspace().Trails().size(), 1u);
  // Here the reloaded square is shown by the next drawing, which has no trail.
  form_->RedrawView();
  EXPECT_EQ(form_->workspace().Trails().size(), 1u);
  EXPECT_EQ(fadedPixels(), 0);
}

}  // namespace
}  // namespace orb::test
