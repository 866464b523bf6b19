/*
 * Runs the main window through clicks, keys and menu actions and checks what a run does to the
 * state, the controls, the listing and the picture. A click on Go comes back only after the run
 * has ended, so whatever must be seen or done during a run hangs on the stepCompleted signal. The
 * later tests set the window's result against a second one made from the same state: by a bare
 * Stepper, the literal law, another thread setting or a second window. A start file must be
 * written before open() to have an effect.
 */
#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "model/ExtendedBits.h"
#include "ui/DoubleClickLabel.h"
#include "ui/LampShape.h"
#include "ui/RunFrames.h"
#include "ui/ListingModel.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"
#include "testkit/ShellParameterCases.h"
#include "ui/MainFormFixture.h"

namespace orb::test {
namespace {

// A window showing the easy square (the start file names a missing scene).
class RunTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    writeStartFile(QFile::encodeName(path(QStringLiteral("gone.tgrv"))));
    open();
  }

  struct Controls {
    QString go;
    bool stopped;
    Rgb red, lime;
    bool images, null00;
  };
  // The braces fill Controls by position, so the order here must stay that of the fields; red and
  // lime are both Rgb, and swapping them would still compile.
  Controls controls() {
    return {child<QPushButton>("Go")->text(), g().Stopped != 0, child<LampShape>("ShapeRed")->fill(),
            child<LampShape>("ShapeLime")->fill(), child<QMenu>("Images")->isEnabled(),
            child<QToolButton>("Null00")->isEnabled()};
  }
  void expectControls(const Controls& want) {
    const Controls got = controls();
    EXPECT_EQ(got.go, want.go);
    EXPECT_EQ(got.stopped, want.stopped);
    EXPECT_EQ(got.red, want.red);
    EXPECT_EQ(got.lime, want.lime);
    EXPECT_EQ(got.images, want.images);
    EXPECT_EQ(got.null00, want.null00);
  }
};

// The running look can be checked only from inside the run: the handler waits for step 2, checks,
// and clicks the same button, by then Stop.
TEST_F(RunTest, ControlsSwitchWithGoAndStop) {
  // The velocity reset is there while idle and not during a run.
  const Controls idle{QStringLiteral("Go"), true, colour::Maroon, colour::Lime, true, true};
  const Controls running{QStringLiteral("Stop"), false, colour::Red, colour::Green, false, false};
  expectControls(idle);
  // The caption a velocity reset leaves. With the usual "0" in place the check in the handler
  // could not tell whether the run put it back.
  child<QToolButton>("Null00")->setText(QStringLiteral("Yes Null"));
  // Expectations in a handler that never fires would pass unseen; this flag shows that they ran.
  bool checked = false;
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int step) {
    if (step != 2) return;
    checked = true;
    expectControls(running);
    EXPECT_EQ(child<QToolButton>("Null00")->text(), QStringLiteral("0"));
    EXPECT_FALSE(child<QAction>("Daons1")->isEnabled()) << "F5 goes with its menu";
    EXPECT_FALSE(child<QPushButton>("Go")->isDefault());
    QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
    // Still inside the handler: the controls are idle again as soon as Stop is clicked, not only
    // after the run has unwound.
    expectControls(idle);
  });
  QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
  EXPECT_TRUE(checked);
  expectControls(idle);
  EXPECT_TRUE(child<QPushButton>("Go")->isDefault());
  EXPECT_EQ(g().StepCount, 2);
}

// The zero timer cannot fire until the run handles events. The click then stops a run whose first
// step is still made, so the count is 1 and not 0.
TEST_F(RunTest, StopInTheFirstStepsMessagesMakesExactlyOneStep) {
  const Global before = g();
  QPushButton* go = child<QPushButton>("Go");
  // The click on Stop is waiting when the run begins.
  QTimer::singleShot(0, go, [go] { QTest::mouseClick(go, Qt::LeftButton); });
  QTest::mouseClick(go, Qt::LeftButton);
  EXPECT_EQ(g().StepCount, 1);
  EXPECT_NE(g().X[1], before.X[1]) << "the one step moved the taons";
}

TEST_F(RunTest, SecondRunContinuesTheCount) {
  runSteps(5);
  EXPECT_EQ(g().StepCount, 5);
  runSteps(7);
  EXPECT_EQ(g().StepCount, 12);
}

// The count goes on while the label is off: after 3 unseen steps and 2 seen ones it reads 5, and
// the sixth step, with the label off again, leaves the 5 standing.
TEST_F(RunTest, CounterLabelShowsTheCountOnlyWhileSwitchedOn) {
  auto* label = child<DoubleClickLabel>("LTime");
  runSteps(3);
  EXPECT_EQ(label->text(), QStringLiteral("0"));
  QTest::mouseDClick(label, Qt::LeftButton);
  EXPECT_EQ(label->text(), QStringLiteral("0")) << "the next step writes it";
  runSteps(2);
  EXPECT_EQ(label->text(), QStringLiteral("5"));
  QTest::mouseDClick(label, Qt::LeftButton);
  runSteps(1);
  EXPECT_EQ(label->text(), QStringLiteral("5"));
}

// Cell (1, 1) holds the x of taon 1. Three steps leave its text alone; one step with the box
// ticked brings it up to date.
TEST_F(RunTest, ListingFollowsTheRunOnlyWhileShowListingIsTicked) {
  child<QCheckBox>("ShowList")->setChecked(false);
  const QString before = form_->listing().cellText(1, 1);
  runSteps(3);
  EXPECT_EQ(form_->listing().cellText(1, 1), before);
  child<QCheckBox>("ShowList")->setChecked(true);
  runSteps(1);
  EXPECT_NE(form_->listing().cellText(1, 1), before);
}

TEST_F(RunTest, EnterStartsAndEscStops) {
  int steps = 0;
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int) {
    if (++steps == 2) QTest::keyClick(child<QWidget>("EditDT"), Qt::Key_Escape);
  });
  QTest::keyClick(child<QWidget>("EditDT"), Qt::Key_Return);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(g().Stopped);
  EXPECT_EQ(g().StepCount, 2);
}

// A count still at 3 shows that no step was made after the close.
TEST_F(RunTest, ClosingTheWindowDuringARunStopsIt) {
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int step) {
    if (step == 3) form_->close();
  });
  QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
  EXPECT_TRUE(g().Stopped);
  EXPECT_EQ(g().StepCount, 3);
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(RunTest, ExitDuringARunStopsIt) {
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int step) {
    if (step == 2) QTest::keyClick(form_.get(), Qt::Key_X, Qt::AltModifier);
  });
  QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
  EXPECT_TRUE(g().Stopped);
  EXPECT_EQ(g().StepCount, 2);
  EXPECT_FALSE(form_->isVisible());
}

// With a time step of 0 the positions stay, yet the run makes its 4 steps instead of ending early.
TEST_F(RunTest, ZeroTimeStepStillCountsAndDraws) {
  g().Dt = 0;
  const Global before = g();
  runSteps(4);
  EXPECT_EQ(g().StepCount, 4);
  EXPECT_EQ(g().X, before.X);
}

// The three clicks choose the law in the window and s below names the same law for the bare
// engine; change one and the other must follow.
TEST_F(MainFormTest, RunStepsTheSceneBitForBitAsStepSceneDoes) {
  const Global scene = MakeSixtyTaonScene();
  writeStartFile(QFile::encodeName(writeScene(QStringLiteral("sixty.tgrv"), scene)));
  open();
  QTest::mouseClick(child<QRadioButton>("PolyExpSum"), Qt::LeftButton);
  QTest::mouseClick(child<QRadioButton>("Taoscope"), Qt::LeftButton);
  QTest::mouseClick(child<QCheckBox>("Cool"), Qt::LeftButton);
  runSteps(25);

  Global bare = scene;
  bare.Dt = 0.001L;  // the start-up's time step
  LawSettings s;
  s.formula = Formula::PES;
  s.mode = DisplayMode::Taoscope;
  s.Cool = true;
  Stepper engine;
  for (int i = 0; i < 25; ++i) ASSERT_EQ(StepScene(engine, bare, s), StepResult::Ok);
  for (int k = 1; k <= 60; ++k) {
    SCOPED_TRACE(k);
    // Bit patterns, so that no difference in the last bit goes unseen.
    EXPECT_TRUE(SameBits(g().X[k], bare.X[k]));
    EXPECT_TRUE(SameBits(g().W[k], bare.W[k]));
    EXPECT_TRUE(SameBits(g().ZNext[k], bare.ZNext[k]));
  }
}

// View > "Threads" sets the window's engine; the run's bits stay those of
// the automatic setting.
TEST_F(MainFormTest, ThreadsMenuSetsTheEngineAndChangesNoBit) {
  writeStartFile(QFile::encodeName(writeScene(QStringLiteral("sixty.tgrv"), MakeSixtyTaonScene())));
  open();
  EXPECT_TRUE(child<QAction>("Threads0")->isChecked()) << "automatic at start";
  EXPECT_EQ(form_->workspace().Engine().ThreadSetting(), 0);
  // The whole state is kept so that the second run can begin from the same values; the thread
  // setting lives in the engine and outlasts the assignment.
  const Global start = g();
  runSteps(10);
  const Global automatic = g();

  triggerAction("Threads2");
  EXPECT_EQ(form_->workspace().Engine().ThreadSetting(), 2);
  EXPECT_TRUE(child<QAction>("Threads2")->isChecked());
  g() = start;
  runSteps(10);
  // Shows that two threads really worked; otherwise the loop below could be comparing two runs
  // alike in their threads.
  EXPECT_EQ(form_->workspace().Engine().LastStepThreadCount(), 2);
  for (int k = 1; k <= 60; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(SameBits(g().X[k], automatic.X[k]) && SameBits(g().V[k], automatic.V[k]));
  }
  triggerAction("Threads0");
  EXPECT_EQ(form_->workspace().Engine().ThreadSetting(), 0);
}

// Two taons at one place: the first step faults.
class FaultTest : public MainFormTest {};

TEST_F(FaultTest, FaultStopsTheRunOnceWithTheStateOfTheLastGoodStep) {
  Global scene = MakeEasySquareScene();
  // Taon 2 takes the place of taon 1 in all three coordinates, so the distance between them is
  // exactly zero.
  scene.X[2] = scene.XNext[2] = scene.X[1];
  scene.Y[2] = scene.YNext[2] = scene.Y[1];
  scene.Z[2] = scene.ZNext[2] = scene.Z[1];
  writeStartFile(QFile::encodeName(writeScene(QStringLiteral("clash.tgrv"), scene)));
  open();
  const Global before = g();
  int steps = 0;
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int) { ++steps; });
  QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);

  EXPECT_EQ(steps, 0);
  EXPECT_EQ(prompts_.errors, std::vector<QString>{QStringLiteral("Invalid floating point operation")});
  EXPECT_TRUE(g().Stopped);
  EXPECT_EQ(child<QPushButton>("Go")->text(), QStringLiteral("Go"));
  EXPECT_EQ(child<LampShape>("ShapeRed")->fill(), colour::Maroon);
  EXPECT_EQ(child<LampShape>("ShapeLime")->fill(), colour::Lime);
  EXPECT_TRUE(child<QMenu>("Images")->isEnabled());
  EXPECT_EQ(g().StepCount, 0);
  EXPECT_EQ(g().X, before.X);
  EXPECT_EQ(g().U, before.U);
  // Next-step values count too: a step that broke off halfway must not leave its part results
  // behind.
  EXPECT_EQ(g().XNext, before.XNext);
  EXPECT_EQ(g().UNext, before.UNext);
}

// A zero B, C, D or F stops a run only where the chosen law divides by it;
// otherwise the run makes the written law's steps, as tgrv and the step do.
TEST_F(FaultTest, ZeroShellParametersStopARunOnlyWhereTheLawDividesByThem) {
  open();  // on the figure: there is no start file
  for (const testing::ShellParameterCase& c : testing::ShellParameterCases()) {
    SCOPED_TRACE(c.name);
    Global scene = MakeSixtyTaonScene();
    c.arrange(scene);
    dialogs_.openPaths = {writeScene(QStringLiteral("zero.tgrv"), scene)};
    triggerAction("Open1");
    const LawSettings& s = c.settings;
    child<QRadioButton>(s.formula == Formula::PES ? "PolyExpSum" : s.formula == Formula::PE ? "PolyExpon" : "Exponential")
        ->setChecked(true);
    child<QRadioButton>(s.mode == DisplayMode::Taoscope ? "Taoscope" : "Gravoscope")->setChecked(true);
    // setChecked and not a click: one window serves all the cases, and a click would flip whatever
    // the case before left.
    child<QCheckBox>("CheckBox1")->setChecked(s.LeaveOutT1);
    child<QCheckBox>("CheckBox2")->setChecked(s.LeaveOutT2);
    child<QCheckBox>("CheckBox3")->setChecked(s.LeaveOutT3);
    // Copied after the Open and before any step, so that the literal law and the window start from
    // the same state.
    Global written = g();
    prompts_.errors.clear();
    if (c.faults) {
      ASSERT_EQ(literal::StepScene(written, s), StepResult::FloatFault);
      QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
      EXPECT_EQ(prompts_.errors, std::vector<QString>{QStringLiteral("Invalid floating point operation")});
      EXPECT_EQ(g().StepCount, 0);
    } else {
      for (int step = 0; step < 3; ++step) ASSERT_EQ(literal::StepScene(written, s), StepResult::Ok);
      runSteps(3);
      EXPECT_TRUE(prompts_.errors.empty());
      EXPECT_EQ(g().StepCount, 3);
    }
    // Holds for the faulting cases as well: both sides must agree after the refused step too.
    EXPECT_TRUE(testing::SameStepState(g(), written));
  }
}

// A run draws only the frames the screen shows, yet each picture is the one
// a drawing after every step gives: with trails and numbers on, the picture
// at the end of a run is that of a second window drawn after every step from
// the same states, and so is a picture exported during the run.
class RunFramesTest : public MainFormTest {};

// Window a runs by itself while b is given a's state and redrawn after each step. Trails make a
// picture depend on those before it, so a frame that a left out without making up for it would
// show as a difference.
TEST_F(RunFramesTest, PicturesAreThoseOfADrawingAfterEveryStep) {
  writeStartFile(QFile::encodeName(writeScene(QStringLiteral("sixty.tgrv"), MakeSixtyTaonScene())));
  TMainForm& a = open();
  TMainForm b({startPath(), prompts_, dialogs_, path("help")});
  b.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
  for (TMainForm* form : {&a, &b})
    for (const char* action : {"Trails1", "ShowNumbersOfPoints"})
      form->findChild<QAction*>(QString::fromLatin1(action))->trigger();
  QApplication::processEvents();

  constexpr int Steps = 400, ExportAt = 150;
  QImage exported, drawnAtExport;
  // The handler refers to b and the two images, which end with this test body, so the connection
  // is kept in order to be cut after the run.
  const auto c = QObject::connect(&a, &TMainForm::stepCompleted, [&](int step) {
    b.state() = a.state();
    b.RedrawView();
    if (step == ExportAt) {
      dialogs_.exportPaths = {path("run.png")};
      triggerAction("ExportPicture1");
      // QImage's == takes images of different formats as unequal, so the PNG is converted before
      // the comparison.
      exported = QImage(path("run.png"), "PNG").convertToFormat(QImage::Format_RGB32);
      // A deep copy, since b is drawn again at each of the 250 steps that follow.
      drawnAtExport = b.canvasImage().copy();
    }
  });
  runSteps(Steps);
  QObject::disconnect(c);

  ASSERT_EQ(g().StepCount, Steps);
  ASSERT_NE(a.runFrames(), nullptr);
  EXPECT_GT(a.runFrames()->followed(), 0) << "every step was drawn: nothing was left out to check";
  EXPECT_EQ(a.canvasImage(), b.canvasImage());
  // Two null images compare equal, so an export step that never came would otherwise pass.
  EXPECT_FALSE(exported.isNull());
  EXPECT_EQ(exported, drawnAtExport);
  EXPECT_TRUE(prompts_.errors.empty());
}

}  // namespace
}  // namespace orb::test
