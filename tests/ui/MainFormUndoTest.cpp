// Undo and redo of the scene's changes through the Edit menu and its keys,
// the run's history, and the question before unsaved work is lost.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <vector>

#include "figures/SampleScenes.h"
#include "session/RunHistory.h"
#include "testkit/DynamicsFixtures.h"
#include "testkit/LiteralLaw.h"
#include "ui/CanvasWidget.h"
#include "ui/HistoryWindow.h"
#include "ui/MainFormFixture.h"
#include "ui/SceneNameText.h"

namespace orb::test {
namespace {

using testing::SameStepState;

// The scene fields a change may touch, compared field by field, bit for bit.
void ExpectSameScene(const Global& got, const Global& want, const char* where) {
  SCOPED_TRACE(where);
  EXPECT_TRUE(SameStepState(got, want));
  EXPECT_EQ(got.StepCount, want.StepCount);
  EXPECT_EQ(got.SceneFileName, want.SceneFileName);
  EXPECT_EQ(got.StartEntry, want.StartEntry);
  EXPECT_EQ(got.SpiralMode, want.SpiralMode);
}

// A window on the sixty-taon scene, named by the start file; a second scene
// beside it for Open.
class UndoTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Global other = MakeEasySquareScene();
    other.Dt = 0.005L;
    scene_ = writeScene(QStringLiteral("sixty.tgrv"), MakeSixtyTaonScene());
    other_ = writeScene(QStringLiteral("other.tgrv"), other);
    writeStartFile(QFile::encodeName(scene_));
    open();
  }

  QAction* action(const char* name) { return child<QAction>(name); }
  // An action's text as the menu shows it: without its Alt-letter marks.
  static QString Shown(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(
        QLatin1Char('\x01'), QLatin1Char('&'));
  }
  QString undoText() { return Shown(action("Undo1")->text()); }
  QString redoText() { return Shown(action("Redo1")->text()); }
  bool modifiedTitle() { return form_->isWindowModified(); }

  // Types into a field and moves the focus on, as leaving it does.
  void typeAndLeave(const char* name, const QString& text) {
    auto* field = child<QLineEdit>(name);
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClicks(field, text);
    child<QPushButton>("Go")->setFocus(Qt::TabFocusReason);
  }

  // The written law's state after `steps` steps of `from` under the settings the controls hold.
  Global literalRun(Global from, int steps) {
    const LawSettings s = form_->lawSettings();
    for (int n = 0; n < steps; ++n) EXPECT_EQ(literal::StepScene(from, s), StepResult::Ok);
    from.StepCount += steps;
    return from;
  }

  QString scene_, other_;
};

TEST_F(UndoTest, EditMenuStandsBetweenFileAndViewWithItsKeys) {
  QStringList menus;
  for (QAction* a : form_->menuBar()->actions()) menus << Shown(a->text());
  EXPECT_EQ(menus, (QStringList{"File", "Edit", "View", "Help"}));
  EXPECT_EQ(action("Undo1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(action("Redo1")->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
  EXPECT_FALSE(action("Undo1")->isEnabled());
  EXPECT_FALSE(action("Redo1")->isEnabled());
  EXPECT_EQ(Shown(action("History1")->text()), QStringLiteral("History..."));
}

// Every kind of change is one entry named after it; undo gives the scene
// before it and redo the scene after it, bit for bit.
TEST_F(UndoTest, EveryChangeIsUndoneAndRedoneWhole) {
  struct Case {
    QString text;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("Run of 1,234 steps"),
       [this] {
         const Global want = literalRun(g(), 1234);
         runSteps(1234);
         ExpectSameScene(g(), want, "the run made the written law's states");
       }},
      {QStringLiteral("Run of 1 step"), [this] { runSteps(1); }},
      {QStringLiteral("Change B2"), [this] { typeAndLeave("EditB2", QStringLiteral("7.25")); }},
      {QStringLiteral("Change Dt"), [this] { typeAndLeave("EditDT", QStringLiteral("0.004")); }},
      {QStringLiteral("Velocity Reset"), [this] { child<QToolButton>("Null00")->click(); }},
      {QStringLiteral("Open %1").arg(other_),
       [this] {
         dialogs_.openPaths = {other_};
         triggerAction("Open1");
       }},
      {QStringLiteral("Edit Taon 17"),
       [this] {
         runNew([](TEditDlg& editor) {
           editor.ShowTaonInEditor(17);
           auto* x = editor.findChild<QLineEdit*>(QStringLiteral("EditX"));
           x->setText(QStringLiteral("2.5"));
           editor.findChild<QPushButton*>(QStringLiteral("Submit"))->click();
         });
         EXPECT_TRUE(SameBits(g().X[17], 2.5L));
       }},
      {QStringLiteral("Reload"),
       [this] {
         Global changed = MakeSixtyTaonScene();  // the file changed on disk meanwhile
         changed.X[5] = 9;
         writeScene(QStringLiteral("sixty.tgrv"), changed);
         triggerAction("Daons1");
         EXPECT_TRUE(SameBits(g().X[5], 9.0L));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    writeStartFile(QFile::encodeName(scene_));
    restart();
    const QByteArray startBefore = readStartFile();
    const Global before = g();
    c.change();
    const Global after = g();
    const QByteArray startAfter = readStartFile();
    ASSERT_EQ(undoText(), QStringLiteral("Undo ") + c.text);

    triggerAction("Undo1");
    ExpectSameScene(g(), before, "undone");
    EXPECT_EQ(readStartFile(), startBefore);
    EXPECT_EQ(child<QLabel>("LTime")->text(), QString::number(before.StepCount));
    EXPECT_EQ(redoText(), QStringLiteral("Redo ") + c.text);
    EXPECT_FALSE(action("Undo1")->isEnabled());

    triggerAction("Redo1");
    ExpectSameScene(g(), after, "redone");
    EXPECT_EQ(readStartFile(), startAfter);
  }
}

// Undoing an Open puts the old scene's name back with its start entry and
// start file, so that the next Save writes the old scene to the old file
// and leaves the file just opened alone.
TEST_F(UndoTest, SaveAfterUndoingAnOpenWritesTheOldSceneToItsOwnFile) {
  const QByteArray otherBytes = readFile(other_);
  runSteps(3);
  const Global ran = g();
  dialogs_.openPaths = {other_};
  triggerAction("Open1");
  triggerAction("Undo1");
  EXPECT_EQ(child<QLineEdit>("FName")->text(), scene_);
  EXPECT_EQ(readStartFile(), QFile::encodeName(scene_));
  form_->repaint();
  triggerAction("Save1");
  EXPECT_EQ(readFile(other_), otherBytes);
  Global saved;
  ASSERT_TRUE(ReadSceneFile(QFile::encodeName(scene_).toStdString(), saved).ok());
  for (int k : {1, 30, 60}) EXPECT_TRUE(SameBits(saved.X[k], ran.X[k])) << k;
}

// In a text field or the memo, Ctrl+Z and Ctrl+Y act on its text; elsewhere
// on the scene.
TEST_F(UndoTest, UndoKeysActOnTheFocusedTextOrOnTheScene) {
  runSteps(4);
  const Global ran = g();
  auto* dt = child<QLineEdit>("EditDT");
  const QString dtText = dt->text();
  dt->setFocus(Qt::TabFocusReason);
  dt->selectAll();
  QTest::keyClicks(dt, QStringLiteral("5"));
  QTest::keyClick(dt, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(dt->text(), dtText);
  ExpectSameScene(g(), ran, "a field's Ctrl+Z leaves the scene");
  QTest::keyClick(dt, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(dt->text(), QStringLiteral("5"));
  dt->setText(dtText);

  auto* memo = child<QPlainTextEdit>("Comment");
  memo->setFocus(Qt::TabFocusReason);
  const QString memoText = memo->toPlainText();
  QTest::keyClicks(memo, QStringLiteral("note"));
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), memoText);
  ExpectSameScene(g(), ran, "the memo's Ctrl+Z leaves the scene");

  auto* go = child<QPushButton>("Go");
  go->setFocus(Qt::TabFocusReason);
  QTest::keyClick(go, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(g().StepCount, 0);
  QTest::keyClick(go, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  ExpectSameScene(g(), ran, "Ctrl+Shift+Z");
  QTest::keyClick(go, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(go, Qt::Key_Y, Qt::ControlModifier);
  ExpectSameScene(g(), ran, "Ctrl+Y");
}

// Undo during a run stops it first, then undoes the whole run.
TEST_F(UndoTest, UndoDuringARunStopsItAndUndoesIt) {
  const Global before = g();
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [this](int step) {
    if (step == 5) triggerAction("Undo1");
  });
  QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
  EXPECT_TRUE(g().Stopped);
  ExpectSameScene(g(), before, "after the undo");
  EXPECT_EQ(redoText(), QStringLiteral("Redo Run of 5 steps"));
}

// Undo, redo and Go to Step restore the scene and nothing the user typed or
// set beside it: the commentary typed during the run and the law's controls
// stay as they are. The History window shows the settings in force at a
// step and puts them into the controls only when asked.
TEST_F(UndoTest, UndoRedoAndGoToStepLeaveTheMemoAndTheLawControlsAsSet) {
  auto* memo = child<QPlainTextEdit>("Comment");
  child<QTabWidget>("PageControl")->setCurrentIndex(1);
  const Global start = g();
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int step) {
    if (step == 2) {
      child<QRadioButton>("PolyExpSum")->setChecked(true);
      child<QCheckBox>("CheckBox2")->setChecked(true);
      child<QRadioButton>("Taoscope")->setChecked(true);
      child<QCheckBox>("Cool")->setChecked(true);
    }
    if (step == 3) {
      memo->setFocus(Qt::MouseFocusReason);
      memo->moveCursor(QTextCursor::End);
      QTest::keyClicks(memo, QStringLiteral(" typed during the run"));
    }
    if (step == 5) {
      child<QLineEdit>("FName")->setFocus(Qt::MouseFocusReason);  // leaving the memo asks; No keeps the text unsaved
      QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
    }
  });
  QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
  ASSERT_EQ(g().StepCount, 5);
  ASSERT_EQ(prompts_.questions, std::vector<QString>{QStringLiteral("The text was changed. Save now?")});
  const QString typed = memo->toPlainText();
  ASSERT_TRUE(typed.endsWith(QStringLiteral(" typed during the run"))) << typed.toStdString();
  child<QRadioButton>("PolyExpon")->setChecked(true);  // set by the user after the run
  const auto expectAsSet = [&](const char* where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(memo->toPlainText(), typed);
    const LawSettings got = form_->lawSettings();
    EXPECT_EQ(got.formula, Formula::PE);
    EXPECT_TRUE(got.LeaveOutT2);
    EXPECT_EQ(got.mode, DisplayMode::Taoscope);
    EXPECT_TRUE(got.Cool);
  };

  triggerAction("Undo1");
  ExpectSameScene(g(), start, "undone");
  expectAsSet("undo");
  triggerAction("Redo1");
  EXPECT_EQ(g().StepCount, 5);
  expectAsSet("redo");

  triggerAction("History1");
  HistoryWindow* history = form_->historyWindow();
  ASSERT_NE(history, nullptr);
  auto* settings = history->findChild<QLabel*>(QStringLiteral("SettingsAtStep"));
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->text(), QStringLiteral("Settings then: PES without (2)', Taoscope, Cool")) << "at the last step";
  history->choose(1);
  EXPECT_EQ(settings->text(), QStringLiteral("Settings then: E, Gravoscope"));
  history->findChild<QPushButton*>(QStringLiteral("GoToStep"))->click();
  EXPECT_EQ(g().StepCount, 1);
  expectAsSet("go to step");
  EXPECT_EQ(undoText(), QStringLiteral("Undo Go to Step 1"));

  history->findChild<QPushButton*>(QStringLiteral("UseSettings"))->click();
  const LawSettings applied = form_->lawSettings();
  EXPECT_EQ(applied.formula, Formula::E);
  EXPECT_FALSE(applied.LeaveOutT2);
  EXPECT_EQ(applied.mode, DisplayMode::Gravoscope);
  EXPECT_FALSE(applied.Cool);
  EXPECT_EQ(memo->toPlainText(), typed);
  EXPECT_EQ(g().StepCount, 1) << "only the controls change";
  EXPECT_EQ(undoText(), QStringLiteral("Undo Go to Step 1"));
}

// Undo and Go to Step leave the counter label alone while it does not show
// the count, and give the parameter fields the texts they showed: after
// undoing to the start-up state EditDT shows the scene's time step again
// while the run's is the start-up one.
TEST_F(UndoTest, UndoLeavesTheHiddenCounterAndGivesTheFieldsTheirTexts) {
  Global scene = MakeSixtyTaonScene();
  scene.Dt = 0.0013L;
  writeScene(QStringLiteral("sixty.tgrv"), scene);
  restart();
  auto* dt = child<QLineEdit>("EditDT");
  auto* time = child<QLabel>("LTime");
  ASSERT_EQ(dt->text(), QStringLiteral("0.0013"));
  ASSERT_TRUE(SameBits(g().Dt, 0.001L));
  ASSERT_FALSE(g().ShowTime);
  runSteps(3);
  runSteps(2);
  ASSERT_EQ(time->text(), QStringLiteral("0"));

  triggerAction("Undo1");
  EXPECT_EQ(g().StepCount, 3);
  EXPECT_EQ(time->text(), QStringLiteral("0")) << "hidden: the label keeps its text";
  triggerAction("Undo1");
  EXPECT_EQ(g().StepCount, 0);
  EXPECT_EQ(dt->text(), QStringLiteral("0.0013"));
  EXPECT_TRUE(SameBits(g().Dt, 0.001L));
  triggerAction("Redo1");
  EXPECT_EQ(dt->text(), QStringLiteral("0.0013"));
  EXPECT_EQ(time->text(), QStringLiteral("0"));

  // Shown, the label gives the count of the scene put back.
  QTest::mouseDClick(time, Qt::LeftButton);
  ASSERT_TRUE(g().ShowTime);
  triggerAction("Redo1");
  EXPECT_EQ(g().StepCount, 5);
  EXPECT_EQ(time->text(), QStringLiteral("5"));

  // A time step typed after the run is a change: its undo shows the text before.
  typeAndLeave("EditDT", QStringLiteral("0.004"));
  ASSERT_TRUE(SameBits(g().Dt, 0.004L));
  triggerAction("Undo1");
  EXPECT_TRUE(SameBits(g().Dt, 0.001L));
  EXPECT_EQ(dt->text(), QStringLiteral("0.0013"));

  form_->workspace().SetHistoryBound(12 * sizeof(SceneSnapshot));
  QTest::mouseDClick(time, Qt::LeftButton);  // hidden again
  runSteps(4);
  ASSERT_EQ(time->text(), QStringLiteral("5"));
  triggerAction("History1");
  form_->historyWindow()->choose(1);
  form_->historyWindow()->findChild<QPushButton*>(QStringLiteral("GoToStep"))->click();
  EXPECT_EQ(g().StepCount, 6);
  EXPECT_EQ(time->text(), QStringLiteral("5"));
  EXPECT_EQ(dt->text(), QStringLiteral("0.0013"));
}

// View > History... shows the run's kept steps; going to one gives the
// written law's state there (an undoable change), and running on from it
// makes the first run's later states again.
TEST_F(UndoTest, HistoryGoesBackToAKeptStepAndRunsOnAsBefore) {
  form_->workspace().SetHistoryBound(12 * sizeof(SceneSnapshot));
  const Global start = g();
  runSteps(200);
  const Global end = g();
  ASSERT_GT(form_->workspace().History().Spacing(), 1) << "thinned";
  triggerAction("History1");
  HistoryWindow* history = form_->historyWindow();
  ASSERT_NE(history, nullptr);
  auto* timeline = history->findChild<QSlider*>(QStringLiteral("Timeline"));
  ASSERT_EQ(timeline->maximum() + 1, static_cast<int>(form_->workspace().History().Entries().size()));
  history->choose(3);
  const int step = form_->workspace().History().Entries()[3].scene.StepCount;
  EXPECT_EQ(history->findChild<QLabel*>(QStringLiteral("ChosenStep"))->text(), QStringLiteral("Step %1").arg(step));
  history->findChild<QPushButton*>(QStringLiteral("GoToStep"))->click();

  ExpectSameScene(g(), literalRun(start, step), "the kept step");
  EXPECT_EQ(undoText(), QStringLiteral("Undo Go to Step %1").arg(step));
  runSteps(200 - step);
  ExpectSameScene(g(), end, "run on to the end");
  // A new branch; the first run's end is one undo of the new run and one of the step away.
  triggerAction("Undo1");
  triggerAction("Undo1");
  ExpectSameScene(g(), end, "the first run's end");
}

// The timeline ends at the run's last step even off the thinned grid, a
// click on its track goes straight there, and another scene's Open leaves
// no run of the scene before on it.
TEST_F(UndoTest, HistoryReachesTheLastStepJumpsToAClickAndFollowsTheScene) {
  form_->workspace().SetHistoryBound(12 * sizeof(SceneSnapshot));
  runSteps(43);
  triggerAction("History1");
  HistoryWindow* history = form_->historyWindow();
  auto* timeline = history->findChild<QSlider*>(QStringLiteral("Timeline"));
  ASSERT_GT(form_->workspace().History().Spacing(), 1);
  EXPECT_EQ(form_->workspace().History().Entries().back().scene.StepCount, 43);
  EXPECT_EQ(timeline->value(), timeline->maximum());
  EXPECT_EQ(history->findChild<QLabel*>(QStringLiteral("ChosenStep"))->text(), QStringLiteral("Step 43"));

  // A page would move a tenth of the way from the end; the click goes near the start.
  history->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
  QTest::mouseClick(timeline, Qt::LeftButton, {}, QPoint(timeline->width() / 8, timeline->height() / 2));
  EXPECT_LT(timeline->value(), timeline->maximum() / 3) << timeline->value() << " of " << timeline->maximum();

  dialogs_.openPaths = {other_};
  triggerAction("Open1");
  EXPECT_TRUE(form_->workspace().History().Entries().empty());
  EXPECT_EQ(history->findChild<QLabel*>(QStringLiteral("ChosenStep"))->text(), QStringLiteral("No finished run"));
  EXPECT_FALSE(timeline->isEnabled());
}

// The title carries the modified state and nothing besides the caption.
TEST_F(UndoTest, TitleShowsTheModifiedState) {
  EXPECT_EQ(form_->windowHandle()->title(), QStringLiteral(" << Orbilume >>"));
  EXPECT_FALSE(modifiedTitle());
  runSteps(2);
  EXPECT_TRUE(modifiedTitle());
  EXPECT_EQ(form_->windowHandle()->title(), QStringLiteral(" << Orbilume >>*"));
  triggerAction("Save1");
  EXPECT_FALSE(modifiedTitle());
  triggerAction("Undo1");
  EXPECT_TRUE(modifiedTitle()) << "the saved scene is no longer the one shown";
  triggerAction("Redo1");
  EXPECT_FALSE(modifiedTitle());
}

// Closing, Open, New and reload ask about a modified scene, and only then.
TEST_F(UndoTest, ModifiedSceneIsNotLostWithoutAQuestion) {
  struct Case {
    const char* name;
    bool modify;
    SaveChoice answer;
    bool sceneSaved;
    bool goesOn;
  };
  const Case cases[] = {
      {"unmodified", false, SaveChoice::Cancel, false, true},
      {"discard", true, SaveChoice::Discard, false, true},
      {"cancel", true, SaveChoice::Cancel, false, false},
      {"save", true, SaveChoice::Save, true, true},
  };
  const char* commands[] = {"Exit1", "Open1", "Daons1"};
  for (const char* command : commands) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(command) + " " + c.name);
      writeStartFile(QFile::encodeName(scene_));
      writeScene(QStringLiteral("sixty.tgrv"), MakeSixtyTaonScene());
      restart();
      prompts_.saveQuestions.clear();
      if (c.modify) runSteps(3);
      const Global before = g();
      prompts_.saveAnswers = {c.answer};
      dialogs_.openPaths = {other_};
      triggerAction(command);
      QApplication::processEvents();
      EXPECT_EQ(prompts_.saveQuestions,
                c.modify ? std::vector<QString>{QStringLiteral("Save changes to \"%1\"?").arg(scene_)}
                         : std::vector<QString>{});
      Global saved;
      ASSERT_TRUE(ReadSceneFile(QFile::encodeName(scene_).toStdString(), saved).ok());
      EXPECT_EQ(SameBits(saved.X[1], before.X[1]), c.sceneSaved || !c.modify);
      const bool closed = !form_->isVisible();
      const bool opened = g().SceneFileName == FileSystemName(other_);
      // The reload keeps the step count and may read what was just saved: it shows in the cleared mark.
      const bool reloaded = !modifiedTitle();
      if (command == std::string("Exit1")) {
        EXPECT_EQ(closed, c.goesOn);
      } else if (command == std::string("Open1")) {
        EXPECT_EQ(opened, c.goesOn);
      } else if (c.modify) {
        EXPECT_EQ(reloaded, c.goesOn);
      }
      if (!c.goesOn) ExpectSameScene(g(), before, "kept as it was");
    }
  }
}

// New asks nothing, also during a run: the editor replaces nothing, so F2
// goes straight to it, and the scene file stays as it was on disk.
TEST_F(UndoTest, NewGoesStraightToTheEditor) {
  const QByteArray stored = readFile(scene_);
  runSteps(3);
  ASSERT_TRUE(modifiedTitle());
  QString caption;
  runNew([&](TEditDlg& editor) { caption = editor.windowTitle(); });
  EXPECT_EQ(caption, QStringLiteral(" Editing of gravon's or taon's values"));
  EXPECT_TRUE(prompts_.saveQuestions.empty());

  bool shown = false;
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int step) {
    if (step == 5) {
      runNew([&](TEditDlg&) { shown = true; });
      QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
    }
  });
  QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
  EXPECT_TRUE(shown);
  EXPECT_EQ(g().StepCount, 5) << "the run was held while the editor was open";
  EXPECT_TRUE(prompts_.saveQuestions.empty());
  EXPECT_EQ(readFile(scene_), stored);
}

// A scene whose name the paint rule emptied (the reload's easy square, with
// an empty start file entry) is never offered as "Save changes to \"\"?":
// the question names no file, and Save asks for one; while the figure is
// shown there is nothing to save and nothing is asked.
TEST_F(UndoTest, WithoutAFileNameTheQuestionOffersSaveAs) {
  const QString question = QStringLiteral("Save changes to the scene? It has no file name yet: Save asks for one.");
  struct Case {
    const char* name;
    QString chosen;  // in the save dialog; empty: cancelled
    bool closes;
  };
  const Case cases[] = {{"saved", path(QStringLiteral("named.tgrv")), true}, {"cancelled", {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeStartFile("");
    restart();
    triggerAction("Daons1");
    const int paints = form_->realPaintCount();
    form_->resize(form_->width() + 40, form_->height());  // a real paint of the taon view
    QTRY_VERIFY(form_->realPaintCount() > paints);
    ASSERT_EQ(g().SceneFileName, "");
    runSteps(3);
    const Global ran = g();
    prompts_.saveQuestions.clear();
    prompts_.errors.clear();
    prompts_.saveAnswers = {SaveChoice::Save};
    dialogs_.saveAsked = 0;
    dialogs_.savePaths = {c.chosen};
    triggerAction("Exit1");
    EXPECT_EQ(prompts_.saveQuestions, std::vector<QString>{question});
    EXPECT_EQ(dialogs_.saveAsked, 1);
    EXPECT_TRUE(prompts_.errors.empty()) << prompts_.errors.front().toStdString();
    EXPECT_EQ(form_->isVisible(), !c.closes);
    if (c.closes) {
      Global saved;
      ASSERT_TRUE(ReadSceneFile(QFile::encodeName(c.chosen).toStdString(), saved).ok());
      EXPECT_TRUE(SameBits(saved.X[2], ran.X[2]));
    }
  }

  triggerAction("Spiral1");
  ASSERT_TRUE(modifiedTitle());
  prompts_.saveQuestions.clear();
  triggerAction("Exit1");
  EXPECT_TRUE(prompts_.saveQuestions.empty());
  EXPECT_FALSE(form_->isVisible());
}

// A Save that fails keeps the window open.
TEST_F(UndoTest, FailedSaveKeepsTheWindowOpen) {
  // A scene path below a file: the scene cannot be written there.
  writeFile(path(QStringLiteral("file")), "x");
  writeStartFile(QFile::encodeName(path(QStringLiteral("file/scene.tgrv"))));
  restart();
  runSteps(2);
  prompts_.saveAnswers = {SaveChoice::Save};
  triggerAction("Exit1");
  EXPECT_EQ(prompts_.saveQuestions.size(), 1u);
  EXPECT_FALSE(prompts_.errors.empty());
  EXPECT_TRUE(form_->isVisible());
  EXPECT_TRUE(modifiedTitle());
}

// Exit during a run stops the run, then asks.
TEST_F(UndoTest, ExitDuringARunStopsItThenAsks) {
  prompts_.saveAnswers = {SaveChoice::Cancel};
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [this](int step) {
    if (step == 4) triggerAction("Exit1");
  });
  QTest::mouseClick(child<QPushButton>("Go"), Qt::LeftButton);
  EXPECT_TRUE(g().Stopped);
  EXPECT_EQ(g().StepCount, 4);
  EXPECT_EQ(prompts_.saveQuestions.size(), 1u);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(undoText(), QStringLiteral("Undo Run of 4 steps"));
}

// The bound on the entries: the oldest go, and the Edit menu says so.
TEST_F(UndoTest, OldestEntriesGoAtTheBoundAndTheMenuSaysSo) {
  form_->sceneUndo().setByteBound(3 * 2 * sizeof(SceneSnapshot));
  EXPECT_FALSE(action("UndoDropped")->isVisible());
  for (int run = 0; run < 4; ++run) runSteps(1);
  EXPECT_TRUE(action("UndoDropped")->isVisible());
  EXPECT_EQ(form_->sceneUndo().stack().count(), 3);
  for (int i = 0; i < 3; ++i) triggerAction("Undo1");
  EXPECT_EQ(g().StepCount, 1) << "the first run's entry is gone";
  EXPECT_FALSE(action("Undo1")->isEnabled());
}

}  // namespace
}  // namespace orb::test
