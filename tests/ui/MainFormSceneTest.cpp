/*
 * Checks the commands that open, save, create and reset scenes by comparing things that have to
 * agree: the state in memory, the names and values the window shows, and the bytes of the scene
 * and start files. A command that fails must leave them as they were. startOn writes two scenes
 * and opens the window on one of them or on the figure. The file dialogs are played by dialogs_: a
 * path must be queued before the command that asks for it, and with none queued the dialog counts
 * as cancelled. restart() shows what the next start reads from the disk.
 */
#include <QCheckBox>
#include <QDir>
#include <QExposeEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QWindow>

#include <cerrno>
#include <cstring>
#include <tuple>

#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "storage/CommentFile.h"
#include "storage/SampleCatalog.h"
#include "storage/SceneFile.h"
#include "storage/SceneRecord.h"
#include "app/CommandLine.h"
#include "ui/DesignStyle.h"
#include "ui/ListingModel.h"
#include "ui/MainFormFixture.h"

namespace orb::test {
namespace {

// The easy square with values that show where they come from, velocities included.
Global SceneA() {
  // The tests look these values up again by their text: 0.005 and 1.5 in the edit fields, X[7] as
  // 0.5 in the listing, and U[1] as 0.25 once the listing shows velocities. Changing one here
  // means changing the texts there.
  Global s = MakeEasySquareScene();
  s.Dt = 0.005L;
  s.A1 = 1.5L;
  s.TaonPresent[7] = 1;
  s.X[7] = 0.5L;
  s.U[1] = 0.25L;
  s.W[3] = -1;
  s.V[40] = 2;  // an absent slot's velocity is stored and reset too
  return s;
}

// Differs from SceneA in its taons and its time step, so that a mix-up of the two shows in
// SameScene.
Global SceneB() {
  Global s = MakeSixtyTaonScene();
  s.Dt = 0.002L;
  return s;
}

// The state a scene has once it is loaded: stored values, next-step and plot
// arrays set from them.
Global Loaded(const Global& scene) {
  // Goes through the record and back as a stored scene does, into a fresh Global, so that nothing
  // the record leaves out can slip over from the original.
  Global g;
  UnpackScene(PackScene(scene), g);
  return g;
}

// Same stored values, next-step and plot arrays, bit for bit.
::testing::AssertionResult SameScene(const Global& got, const Global& want) {
  if (PackScene(got) != PackScene(want)) return ::testing::AssertionFailure() << "stored values differ";
  // Slots count from 1 to MaxTaons, absent taons included; the first slot that differs ends the
  // comparison and is named.
  for (int k = 1; k <= MaxTaons; ++k) {
    const bool same = got.XNext[k] == want.XNext[k] && got.YNext[k] == want.YNext[k] &&
                      got.ZNext[k] == want.ZNext[k] && got.UNext[k] == want.UNext[k] &&
                      got.VNext[k] == want.VNext[k] && got.WNext[k] == want.WNext[k] &&
                      got.PlotX[k] == want.PlotX[k] && got.PlotY[k] == want.PlotY[k] && got.PlotZ[k] == want.PlotZ[k];
    if (!same) return ::testing::AssertionFailure() << "next-step or plot values of taon " << k << " differ";
  }
  return ::testing::AssertionSuccess();
}

// What a scene file must hold, byte for byte, after saving g. QByteArray copies the bytes, so the
// result outlives the local record.
QByteArray RecordBytes(const Global& g) {
  const SceneRecord r = PackScene(g);
  return QByteArray(reinterpret_cast<const char*>(r.data()), static_cast<qsizetype>(r.size()));
}

QByteArray Encoded(const QString& p) { return QFile::encodeName(p); }

// The commands are tried on two scenes that differ in taons, time step and commentary, so that
// taking in the wrong one, or half of one, shows.
class SceneCommandTest : public MainFormTest {
 protected:
  // Writes scene a (with a commentary) and b (without) and starts on `start`.
  void startOn(const Global* start) {
    a_ = writeScene(QStringLiteral("a.tgrv"), SceneA());
    writeFile(commentOf(a_), "About A");
    b_ = writeScene(QStringLiteral("b.tgrv"), SceneB());
    // The start is chosen by address and not by value: pass &sceneA_, &sceneB_ or figure_. figure_
    // is null and matches neither, so no start file is written and the window opens on the figure.
    if (start == &sceneB_) writeStartFile(Encoded(b_));
    if (start == &sceneA_) writeStartFile(Encoded(a_));
    open();
  }
  // The commentary's name is worked out on the encoded bytes of the path, hence the way there and
  // back through std::string.
  static QString commentOf(const QString& scene) {
    return QString::fromStdString(CommentFileName(QFile::encodeName(scene).toStdString()));
  }
  // The name on show and the name in the state are read separately, so that a test notices when
  // one has moved without the other.
  QString fname() { return child<QLineEdit>("FName")->text(); }
  QString sceneName() { return QString::fromStdString(g().SceneFileName); }
  QToolButton* null00() { return child<QToolButton>("Null00"); }
  // Hidden files are listed too, so that a temporary file left behind by a save would be seen.
  QStringList entries() { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

  const Global sceneA_ = SceneA(), sceneB_ = SceneB();
  const Global* const figure_ = nullptr;
  QString a_, b_;
};

TEST_F(SceneCommandTest, OpenLoadsTheSceneAndItsCommentaryAndNamesItInTheStartFile) {
  startOn(&sceneB_);
  // Two steps first, so that the count of 0 below is the work of Open and not the value it had
  // anyway.
  runSteps(2);
  dialogs_.openPaths = {a_};
  triggerAction("Open1");

  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_FALSE(g().SpiralMode);
  EXPECT_TRUE(child<QPushButton>("Go")->isEnabled());
  EXPECT_TRUE(null00()->isEnabled());
  EXPECT_EQ(fname(), a_);
  EXPECT_EQ(sceneName(), a_);
  EXPECT_EQ(readStartFile(), Encoded(a_)) << "exactly the path, without a line end";
  EXPECT_TRUE(SameScene(g(), Loaded(sceneA_)));
  EXPECT_EQ(g().StepCount, 0);
  EXPECT_EQ(child<QLabel>("LTime")->text(), QStringLiteral("0"));
  EXPECT_EQ(child<QLineEdit>("EditDT")->text(), QStringLiteral("0.005"));
  EXPECT_EQ(child<QLineEdit>("EditA1")->text(), QStringLiteral("1.5"));
  EXPECT_EQ(form_->listing().cellText(1, 7), QStringLiteral("0.5"));
  EXPECT_EQ(child<QPlainTextEdit>("Comment")->toPlainText(), QStringLiteral("About A"));

  // The reload reads the same scene again.
  g().X[7] = 9;
  QTest::keyClick(form_.get(), Qt::Key_F5);
  EXPECT_EQ(g().X[7], 0.5L);

  // So does the next start of the program, with its commentary.
  restart();
  EXPECT_EQ(fname(), a_);
  EXPECT_EQ(sceneName(), a_);
  EXPECT_EQ(g().X[7], 0.5L);
  EXPECT_EQ(child<QLineEdit>("EditDT")->text(), QStringLiteral("0.005"));
  EXPECT_EQ(child<QPlainTextEdit>("Comment")->toPlainText(), QStringLiteral("About A"));
  EXPECT_EQ(readStartFile(), Encoded(a_));
  EXPECT_TRUE(prompts_.errors.empty());
}

// File > Samples opens a sample as Open does and sets the law it is meant
// for (undone with it); Save on the sample asks for another name and leaves
// the sample as it came.
TEST_F(SceneCommandTest, ASampleOpensWithItsLawAndIsSavedOnlyUnderAnotherName) {
  startOn(&sceneB_);
  const Global before = g();
  auto* samples = child<QMenu>("Samples1");
  ASSERT_NE(samples, nullptr);
  EXPECT_GE(samples->actions().size(), 5);
  const SampleCatalog catalog = FindSampleCatalog("");
  const SampleScene* pes = catalog.find("pes-cluster");
  ASSERT_NE(pes, nullptr);
  const QString sample = QString::fromStdString(catalog.pathOf(*pes));
  // Read before the sample is opened, to be held against the file after the run and the Save.
  const QByteArray shipped = readFile(sample);
  Global want;
  // The expected state comes straight from the file reader, without the window.
  ASSERT_TRUE(ReadSceneFile(catalog.pathOf(*pes), want).ok());

  child<QAction>("Sample_pes-cluster")->trigger();
  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_TRUE(SameScene(g(), Loaded(want)));
  EXPECT_EQ(sceneName(), sample);
  EXPECT_EQ(form_->lawSettings().formula, Formula::PES);
  EXPECT_EQ(form_->lawSettings().mode, DisplayMode::Gravoscope);
  EXPECT_TRUE(child<QPushButton>("Go")->isEnabled());

  // The steps make the state differ from the sample, so the file saved below cannot be a mere copy
  // of it.
  runSteps(3);
  const QString saved = path(QStringLiteral("mine.tgrv"));
  dialogs_.savePaths = {saved};
  triggerAction("Save1");
  EXPECT_EQ(dialogs_.saveAsked, 1) << "Save asked for a name";
  EXPECT_EQ(readFile(sample), shipped);
  EXPECT_EQ(readFile(saved), RecordBytes(g()));
  EXPECT_EQ(sceneName(), saved);

  // Undo back over the run and the Open: the scene before it comes back,
  // and the law's controls stay as they stand, as after any undo.
  triggerAction("Undo1");
  // The three steps of the run go back in one undo, and the Save in between takes up no undo of
  // its own.
  EXPECT_TRUE(SameScene(g(), Loaded(want)));
  triggerAction("Undo1");
  EXPECT_EQ(form_->lawSettings().formula, Formula::PES);
  EXPECT_TRUE(SameScene(g(), before));
}

TEST_F(SceneCommandTest, TheSceneOnTheCommandLineIsOpenedAsOpenWould) {
  // No argument, or arguments that cannot be read: the program starts as before.
  EXPECT_EQ(SceneArgument({QStringLiteral("orbilume")}), QString());
  EXPECT_EQ(SceneArgument({QStringLiteral("orbilume"), QStringLiteral("")}), QString());
  EXPECT_EQ(SceneArgument({QStringLiteral("orbilume"), QStringLiteral("--no-such-option")}), QString());
  EXPECT_EQ(SceneArgument({QStringLiteral("orbilume"), a_}), a_);
  const QString relative = QStringLiteral("some folder/b.tgrv");
  // A relative name is made absolute against the current folder at once, so that it still means
  // the same file if the folder changes later.
  EXPECT_EQ(SceneArgument({QStringLiteral("orbilume"), relative}), QDir::current().absoluteFilePath(relative));

  startOn(&sceneB_);
  form_->openScene(SceneArgument({QStringLiteral("orbilume"), a_}));
  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_EQ(dialogs_.openAsked, 0) << "no file dialog";
  EXPECT_EQ(fname(), a_);
  EXPECT_EQ(readStartFile(), Encoded(a_));
  EXPECT_TRUE(SameScene(g(), Loaded(sceneA_)));
  EXPECT_TRUE(child<QPushButton>("Go")->isEnabled());
  EXPECT_EQ(child<QPlainTextEdit>("Comment")->toPlainText(), QStringLiteral("About A"));

  // A missing file is reported as Open reports it, and nothing changes.
  form_->openScene(path(QStringLiteral("missing.tgrv")));
  // ASSERT and not EXPECT, because the next line reads errors[0].
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(prompts_.errors[0].contains(QStringLiteral("No such file or directory")));
  EXPECT_EQ(fname(), a_);
}

// A scene whose name is not valid UTF-8 opens from the command line, and the
// start file then names it with exactly its bytes.
TEST_F(SceneCommandTest, ASceneNameThatIsNotUtf8KeepsItsBytesFromTheCommandLine) {
  startOn(&sceneB_);
  const std::string folder = QFile::encodeName(dir_.path()).toStdString();
  // The bytes ff and fe never occur in valid UTF-8, so a passage through QString could not bring
  // them back; the test keeps to std::string for that reason. The escape \xe9 ends at the n only
  // because n is no hex digit: a letter from a to f there would be drawn into it.
  const std::string name = folder + "/sc\xff\xfe\xe9ne.tgrv";
  ASSERT_TRUE(WriteSceneFile(name, SceneA()).ok());
  EXPECT_EQ(SceneArgument(std::vector<std::string>{"orbilume", name}), name);
  // After "--" the rest is taken as names and not as options. With an option that cannot be read,
  // as in the next line, the scene named after it is given up too.
  EXPECT_EQ(SceneArgument(std::vector<std::string>{"orbilume", "--", name}), name);
  EXPECT_EQ(SceneArgument(std::vector<std::string>{"orbilume", "--bad", name}), "");
  {
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    EXPECT_EQ(SceneArgument(std::vector<std::string>{"orbilume", "sc\xff\xfe\xe9ne.tgrv"}), name);
    QDir::setCurrent(before);
  }
  // openSceneFile takes the name as bytes, where openScene takes a QString.
  form_->openSceneFile(SceneArgument(std::vector<std::string>{"orbilume", name}));
  EXPECT_TRUE(prompts_.errors.empty()) << (prompts_.errors.empty() ? "" : prompts_.errors[0].toStdString());
  EXPECT_TRUE(SameScene(g(), Loaded(sceneA_)));
  EXPECT_EQ(g().SceneFileName, name);
  EXPECT_EQ(readStartFile(), QByteArray::fromStdString(name));
}

TEST_F(SceneCommandTest, CancelledOpenDoesNothing) {
  startOn(figure_);
  triggerAction("Open1");
  // The dialog did come up, so it is the cancelling that left everything alone and not a menu item
  // that does nothing.
  EXPECT_EQ(dialogs_.openAsked, 1);
  EXPECT_TRUE(g().SpiralMode);
  EXPECT_FALSE(child<QPushButton>("Go")->isEnabled());
  EXPECT_EQ(readStartFile(), QByteArray());
}

// What stands at the path that Open is given: nothing, a file cut short, or a folder.
enum class BadScene { Missing, Short, Folder };
// The name becomes part of the test's name, where googletest allows only letters, digits and
// underscores.
struct BadOpen {
  const char* name;
  BadScene kind;
  const char* reason;  // in the error box
};
// googletest finds this by its name and argument type and prints the case with it; otherwise a
// failure would show the struct's raw bytes.
void PrintTo(const BadOpen& bad, std::ostream* os) { *os << bad.name; }

class FailedOpen : public SceneCommandTest,
                   public ::testing::WithParamInterface<std::tuple<BadOpen, bool /*from the figure*/>> {};

// A file that cannot be opened or is short changes nothing, so that a Save
// that follows writes the current scene where it came from.
TEST_P(FailedOpen, LeavesEverythingAsItWas) {
  const auto& [bad, fromFigure] = GetParam();
  startOn(fromFigure ? figure_ : &sceneB_);
  const QString target = path(QStringLiteral("bad.tgrv"));
  // The beginning of a good record, so that nothing but its length is wrong with it.
  if (bad.kind == BadScene::Short) writeFile(target, RecordBytes(sceneA_).left(3823));
  if (bad.kind == BadScene::Folder) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("bad.tgrv")));
  }
  const QByteArray targetBefore = readFile(target);

  // From here to the commentary, everything a successful Open would change is noted down, to be
  // compared after the failed one.
  const Global before = g();
  const QString fnameBefore = fname();
  const bool goBefore = child<QPushButton>("Go")->isEnabled();
  const bool null00Before = null00()->isEnabled();
  const QByteArray startBefore = readStartFile();
  const QString commentBefore = child<QPlainTextEdit>("Comment")->toPlainText();

  dialogs_.openPaths = {target};
  triggerAction("Open1");
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(prompts_.errors[0].contains(target)) << prompts_.errors[0].toStdString();
  EXPECT_TRUE(prompts_.errors[0].contains(QString::fromLatin1(bad.reason))) << prompts_.errors[0].toStdString();

  EXPECT_TRUE(SameScene(g(), before));
  EXPECT_EQ(g().SpiralMode, before.SpiralMode);
  EXPECT_EQ(g().SceneFileName, before.SceneFileName);
  EXPECT_EQ(g().StartEntry, before.StartEntry);
  EXPECT_EQ(g().StepCount, before.StepCount);
  EXPECT_EQ(fname(), fnameBefore);
  EXPECT_EQ(child<QPushButton>("Go")->isEnabled(), goBefore);
  EXPECT_EQ(null00()->isEnabled(), null00Before);
  EXPECT_EQ(readStartFile(), startBefore);
  EXPECT_EQ(child<QPlainTextEdit>("Comment")->toPlainText(), commentBefore);

  // A failed Open that had already taken over the new name would show here, as Save would then
  // write to the bad path.
  triggerAction("Save1");
  EXPECT_EQ(readFile(target), targetBefore) << "Save did not write over the file that failed to open";
  // From the figure there is no scene to write, so the file of scene b is checked only when the
  // test began on it.
  if (!fromFigure) {
    EXPECT_EQ(readFile(b_), RecordBytes(g()));
  }
  // Still the one message from Open: the Save raised none.
  EXPECT_EQ(prompts_.errors.size(), 1u);
}

// Three bad files times two starting points make six tests, with names such as
// MissingFromTheFigure and FolderFromAScene.
INSTANTIATE_TEST_SUITE_P(
    Files, FailedOpen,
    ::testing::Combine(::testing::Values(BadOpen{"Missing", BadScene::Missing, "No such file or directory"},
                                         BadOpen{"Short3823Bytes", BadScene::Short, "beyond end of file"},
                                         BadOpen{"Folder", BadScene::Folder, "Is a directory"}),
                       ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "FromTheFigure" : "FromAScene");
    });

TEST_F(SceneCommandTest, OpenWhoseStartFileCannotBeWrittenTakesNothingIn) {
  // The start file gets a folder of its own, which can be removed while the scenes stay readable.
  // useStartFile has to come before startOn, which writes the file, and the removal after it, once
  // the window is open.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("config")));
  useStartFile(path(QStringLiteral("config/Start.-tg-")));
  startOn(&sceneB_);
  ASSERT_TRUE(QDir(path(QStringLiteral("config"))).removeRecursively());
  const Global before = g();

  dialogs_.openPaths = {a_};
  triggerAction("Open1");
  ASSERT_EQ(prompts_.errors.size(), 1u);
  // The message names the start file and not the scene: a.tgrv itself could be read, and still
  // none of it may be taken in.
  EXPECT_TRUE(prompts_.errors[0].contains(QStringLiteral("Start.-tg-"))) << prompts_.errors[0].toStdString();
  EXPECT_TRUE(SameScene(g(), before));
  EXPECT_EQ(sceneName(), b_);
  EXPECT_EQ(QString::fromStdString(g().StartEntry), b_);
  EXPECT_EQ(fname(), b_);
  // Scene b has no commentary and shows this text; "About A" here would mean that half of the Open
  // went through.
  EXPECT_EQ(child<QPlainTextEdit>("Comment")->toPlainText(), QStringLiteral("No Comment"));
}

TEST_F(SceneCommandTest, SaveWritesTheStateBackWithoutTouchingTheStartFile) {
  startOn(&sceneA_);
  runSteps(3);
  // A text that no command would write. With the path of scene a left in place, a Save that wrote
  // the same path again would go unnoticed.
  writeStartFile("elsewhere");
  QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(readFile(a_), RecordBytes(g()));
  EXPECT_NE(readFile(a_), RecordBytes(sceneA_)) << "the stepped state, not the stored one";
  EXPECT_EQ(readStartFile(), QByteArray("elsewhere"));
  EXPECT_EQ(sceneName(), a_);
  EXPECT_EQ(g().StepCount, 3);
  EXPECT_EQ(dialogs_.saveAsked, 0);
  EXPECT_TRUE(prompts_.errors.empty());

  // The reload and the next start read what was saved.
  const Global saved = g();
  // The start file must name the scene again, or the restart below would not find it.
  writeStartFile(Encoded(a_));
  g().X[1] = 9;
  triggerAction("Daons1");
  EXPECT_EQ(g().X[1], saved.X[1]);
  restart();
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(g().X[k] == saved.X[k] && g().U[k] == saved.U[k]) << k;
}

TEST_F(SceneCommandTest, SaveAsNamesTheSceneAndTheStartFileAndSaveFollowsIt) {
  startOn(&sceneA_);
  const QByteArray aBefore = readFile(a_);
  // No path is queued, so the dialog is cancelled; the name and the start file must stay.
  triggerAction("Saveas1");  // cancelled
  EXPECT_EQ(sceneName(), a_);
  EXPECT_EQ(readStartFile(), Encoded(a_));

  const QString c = path(QStringLiteral("c.tgrv"));
  dialogs_.savePaths = {c};
  triggerAction("Saveas1");
  EXPECT_EQ(readFile(c), RecordBytes(g()));
  EXPECT_EQ(sceneName(), c);
  EXPECT_EQ(fname(), c);
  EXPECT_EQ(readStartFile(), Encoded(c));
  EXPECT_FALSE(QFileInfo::exists(commentOf(c))) << "the commentary is saved only from the memo";

  // The 7 is followed through memory and disk: Save puts it into c.tgrv, the state is then set to
  // 0, and the reload brings 7 back, which it could not do from a.tgrv.
  g().X[1] = 7;
  triggerAction("Save1");
  Global stored;
  ASSERT_TRUE(ReadSceneFile(Encoded(c).toStdString(), stored).ok());
  EXPECT_EQ(stored.X[1], 7);
  EXPECT_EQ(readFile(a_), aBefore);

  g().X[1] = 0;
  triggerAction("Daons1");
  EXPECT_EQ(g().X[1], 7) << "the reload reads the new name";
  restart();
  EXPECT_EQ(sceneName(), c);
  EXPECT_EQ(g().X[1], 7);
  // One dialog was cancelled and one answered with c.tgrv; the plain Save in between asked for no
  // name.
  EXPECT_EQ(dialogs_.saveAsked, 2);
  EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(SceneCommandTest, SaveCommandsWithTheFigureShownDoNothing) {
  startOn(figure_);
  const QStringList before = entries();
  triggerAction("Save1");
  triggerAction("Saveas1");
  QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs_.saveAsked, 0);
  // The whole folder is compared, so a file written under any name in it would be found.
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(readStartFile(), QByteArray());
  EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(SceneCommandTest, SavesIntoAFolderThatVanishedAreReportedAndChangeNothing) {
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("scenes")));
  const QString scene = writeScene(QStringLiteral("scenes/s.tgrv"), sceneA_);
  writeStartFile(Encoded(scene));
  open();
  const QByteArray stored = readFile(scene);

  // Save As into a folder that is gone: the scene keeps its name and file.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("gone")));
  const QString target = path(QStringLiteral("gone/t.tgrv"));
  ASSERT_TRUE(QDir(path(QStringLiteral("gone"))).removeRecursively());
  dialogs_.savePaths = {target};
  // Makes the state differ from the file, so that a Save As that fell back on the old file would
  // change its bytes.
  g().X[1] = 5;
  triggerAction("Saveas1");
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(prompts_.errors[0].contains(target)) << prompts_.errors[0].toStdString();
  // The system's own wording for ENOENT is asked for at run time instead of being written out
  // here.
  EXPECT_TRUE(prompts_.errors[0].contains(QString::fromLatin1(std::strerror(ENOENT)))) << prompts_.errors[0].toStdString();
  EXPECT_EQ(sceneName(), scene);
  EXPECT_EQ(fname(), scene);
  EXPECT_EQ(readStartFile(), Encoded(scene));
  EXPECT_EQ(readFile(scene), stored);

  // Save when the scene's own folder is gone.
  ASSERT_TRUE(QDir(path(QStringLiteral("scenes"))).removeRecursively());
  // This time the scene keeps its name although its file is gone, so a later Save still knows
  // where to write.
  triggerAction("Save1");
  ASSERT_EQ(prompts_.errors.size(), 2u);
  EXPECT_TRUE(prompts_.errors[1].contains(scene)) << prompts_.errors[1].toStdString();
  EXPECT_EQ(sceneName(), scene);
  EXPECT_EQ(readStartFile(), Encoded(scene));
}

TEST_F(SceneCommandTest, VelocityResetZeroesEveryVelocityAndOffersToSave) {
  startOn(&sceneA_);
  // With Show Listing off, the listing can show the zeroes only if the reset itself fills it
  // again.
  child<QCheckBox>("ShowList")->setChecked(false);
  // A double click on the listing: it shows velocities.
  QTest::mouseDClick(child<QTableView>("DaonsTable")->viewport(), Qt::LeftButton);
  ASSERT_EQ(form_->listing().cellText(1, 1), QStringLiteral("0.25"));
  const Global before = g();
  const QByteArray aBefore = readFile(a_);

  QTest::mouseClick(null00(), Qt::LeftButton);  // the save dialog is cancelled
  EXPECT_EQ(dialogs_.saveAsked, 1);
  // Runs over the absent slots too, because V[40] of scene a is set without a taon there. Both the
  // current and the next-step velocities must be zero, while the positions stay.
  for (int k = 1; k <= MaxTaons; ++k) {
    for (Extended velocity : {g().U[k], g().V[k], g().W[k], g().UNext[k], g().VNext[k], g().WNext[k]})
      EXPECT_EQ(velocity, 0) << k;
    EXPECT_TRUE(g().X[k] == before.X[k] && g().Y[k] == before.Y[k] && g().Z[k] == before.Z[k]) << k;
    EXPECT_TRUE(g().XNext[k] == before.XNext[k] && g().PlotX[k] == before.PlotX[k]) << k;
  }
  EXPECT_EQ(null00()->text(), QStringLiteral("Yes Null"));
  EXPECT_EQ(null00()->palette().color(QPalette::ButtonText), ToQColor(colour::Maroon));
  EXPECT_EQ(form_->listing().cellText(1, 1), QStringLiteral("0")) << "refilled without Show Listing";
  // Cancelling the dialog does not take the reset back: the state is zeroed, and only the file and
  // the name are left alone.
  EXPECT_EQ(readFile(a_), aBefore);
  EXPECT_EQ(sceneName(), a_);

  // With a name, the zeroed scene is saved under it and becomes the current one.
  const QString z = path(QStringLiteral("z.tgrv"));
  dialogs_.savePaths = {z};
  QTest::mouseClick(null00(), Qt::LeftButton);
  EXPECT_EQ(readFile(z), RecordBytes(g()));
  EXPECT_EQ(sceneName(), z);
  EXPECT_EQ(readStartFile(), Encoded(z));
  restart();
  // These three velocities were 0.25, -1 and 2 in scene a, so the zeroes come from the saved file;
  // X[7] shows that the positions were saved along with them.
  EXPECT_EQ(g().U[1], 0);
  EXPECT_EQ(g().W[3], 0);
  EXPECT_EQ(g().V[40], 0);
  EXPECT_EQ(g().X[7], 0.5L);
  EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(SceneCommandTest, VelocityResetWithTheFigureShownDoesNothing) {
  startOn(figure_);
  // Velocities to lose: without them a reset that did go through would change nothing that could
  // be seen.
  g().U[5] = g().UNext[5] = 3;
  QTest::mouseClick(null00(), Qt::LeftButton);
  emit null00()->clicked();  // the handler itself, past the disabled button
  EXPECT_EQ(g().U[5], 3);
  EXPECT_EQ(g().UNext[5], 3);
  EXPECT_EQ(null00()->text(), QStringLiteral("0"));
  EXPECT_EQ(dialogs_.saveAsked, 0);
}

// The File menu works between two steps of a run: an opened scene is carried
// on by the same run, whose count goes on from its own; Save writes the
// state of that moment; the velocity reset does nothing.
TEST_F(SceneCommandTest, CommandsDuringARun) {
  startOn(&sceneB_);
  dialogs_.openPaths = {a_};
  Global expected;
  Stepper bareEngine;
  bool opened = false, checked = false;
  QPushButton* go = child<QPushButton>("Go");
  QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int step) {
    if (step == 2) {
      for (const char* name : {"New1", "Open1", "Save1", "Saveas1"}) EXPECT_TRUE(child<QAction>(name)->isEnabled());
      triggerAction("Open1");
      opened = true;
      EXPECT_EQ(g().StepCount, 0);
      EXPECT_TRUE(SameScene(g(), Loaded(sceneA_)));
      EXPECT_TRUE(null00()->isEnabled()) << "Open enables the reset even during a run";
      QTest::mouseClick(null00(), Qt::LeftButton);
      EXPECT_EQ(g().U[1], 0.25L) << "the reset does nothing during a run";
      EXPECT_EQ(null00()->text(), QStringLiteral("0"));
      // The bare engine makes the next step in advance, from the state as it stands after the Open
      // and the refused reset. It has to be copied here, before the run goes on.
      expected = g();
      StepScene(bareEngine, expected, form_->lawSettings());
    } else if (step == 3) {
      // The run keeps its own count: Open has set StepCount back to 0, yet the next step reports
      // 3, and the state ends with 3 as well.
      checked = true;
      EXPECT_TRUE(SameScene(g(), expected)) << "the run stepped the opened scene";
      triggerAction("Save1");
      EXPECT_EQ(readFile(a_), RecordBytes(g()));
      QTest::mouseClick(go, Qt::LeftButton);
    }
  });
  QTest::mouseClick(go, Qt::LeftButton);
  // Shows that both branches of the handler were reached, since expectations that never ran would
  // not fail.
  EXPECT_TRUE(opened && checked);
  EXPECT_EQ(g().StepCount, 3);
  EXPECT_EQ(dialogs_.saveAsked, 0);
  EXPECT_TRUE(prompts_.errors.empty());
}

// Works the editor that New opens. runNew hands it to a callback, which has to end with OKBtn or
// CancelBtn so that the editor closes.
class NewTest : public SceneCommandTest {
 protected:
  // Searches the editor and not the main window, since names such as EditA1 and DaonsTable occur
  // in both. ASSERT cannot be used in a function that returns a value, hence the EXPECT.
  template <class W = QLineEdit>
  static W* in(TEditDlg& editor, const char* name) {
    W* w = editor.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Rows are numbered like taons: row 2 is taon 2.
  static void selectRow(TEditDlg& editor, int row) {
    auto* table = in<QTableView>(editor, "DaonsTable");
    table->setCurrentIndex(table->model()->index(row, 1));
  }
  static void click(TEditDlg& editor, const char* button) { in<QPushButton>(editor, button)->click(); }
};

TEST_F(NewTest, OkMakesTheEditedSceneCurrentFromTheFigure) {
  startOn(figure_);
  const QString s = path(QStringLiteral("new.tgrv"));
  dialogs_.savePaths = {s};
  bool closed = false;
  runNew([&](TEditDlg& editor) {
    selectRow(editor, 2);
    // Six different values, so that swapped fields show up: the 2 typed into EditU must come back
    // as V[2]. The fractions are exact in binary and can be compared with ==.
    const std::pair<const char*, const char*> fields[] = {{"EditX", "0.5"}, {"EditY", "0.25"}, {"EditZ", "0.125"},
                                                          {"EditV", "1"},   {"EditU", "2"},    {"EditW", "3"}};
    for (const auto& [name, text] : fields) in(editor, name)->setText(QString::fromLatin1(text));
    in<QCheckBox>(editor, "DaoTrue")->setChecked(true);
    // Submit takes in the fields of the chosen taon; the parameters typed after it are read by OK.
    click(editor, "Submit");
    in(editor, "EditDT")->setText(QStringLiteral("0.004"));
    in(editor, "EditA1")->setText(QStringLiteral("2"));
    click(editor, "OKBtn");
    // Noted here, while the editor is at hand, and checked after runNew has returned.
    closed = !editor.isVisible();
  });
  EXPECT_TRUE(closed);
  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_FALSE(g().SpiralMode);
  EXPECT_TRUE(child<QPushButton>("Go")->isEnabled());
  EXPECT_TRUE(null00()->isEnabled());
  EXPECT_EQ(fname(), s);
  EXPECT_EQ(sceneName(), s);
  EXPECT_EQ(child<QLabel>("LTime")->text(), QStringLiteral("0"));
  EXPECT_EQ(child<QLineEdit>("EditDT")->text(), QStringLiteral("0.004"));
  EXPECT_EQ(child<QLineEdit>("EditA1")->text(), QStringLiteral("2"));
  EXPECT_EQ(form_->listing().cellText(1, 2), QStringLiteral("0.5"));
  EXPECT_EQ(g().V[2], 2) << "the field labelled U holds the y-velocity";
  EXPECT_EQ(g().XNext[2], 0.5L);
  EXPECT_EQ(g().VNext[2], 2);
  EXPECT_EQ(g().PlotZ[2], 0.125L);
  // pixel() gives 0xAARRGGBB, so this is opaque, with green at 255 and red and blue at 0.
  EXPECT_EQ(form_->canvasImage().pixel(g().ScreenX[2], g().ScreenY[2]), 0xFF00FF00u) << "taon 2 drawn in lime";
  EXPECT_EQ(readStartFile(), Encoded(s));
  EXPECT_EQ(readFile(s), RecordBytes(g()));

  restart();
  EXPECT_EQ(sceneName(), s);
  EXPECT_TRUE(g().TaonPresent[2]);
  EXPECT_EQ(g().Z[2], 0.125L);
  EXPECT_EQ(child<QLineEdit>("EditDT")->text(), QStringLiteral("0.004"));
}

// The file dialog uncovers the editor as it closes; the repaint that asks for
// must not put the state's values back into the fields OK is about to read.
TEST_F(NewTest, OkReadsTheTypedParametersThoughTheFileDialogUncoveredTheEditor) {
  startOn(&sceneA_);
  const QString s = path(QStringLiteral("typed.tgrv"));
  dialogs_.savePaths = {s};
  runNew([&](TEditDlg& editor) {
    // The editor must be on the screen first: windowHandle() is used below, and an expose event
    // means something only to a shown window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // Runs while the file dialog is open, that is after the click on OK and before the fields are
    // read. sendEvent delivers the event at once, so the repaint falls into just that gap.
    dialogs_.whileOpen = [&editor] {
      QExposeEvent expose(QRegion(0, 0, editor.width(), editor.height()));
      QApplication::sendEvent(editor.windowHandle(), &expose);
    };
    in(editor, "EditA1")->setText(QStringLiteral("3"));
    in(editor, "EditDT")->setText(QStringLiteral("0.25"));
    click(editor, "OKBtn");
  });
  EXPECT_EQ(g().A1, 3);
  EXPECT_EQ(g().Dt, 0.25L);
  Global stored;
  ASSERT_TRUE(ReadSceneFile(Encoded(s).toStdString(), stored).ok());
  EXPECT_EQ(stored.A1, 3);
  EXPECT_EQ(child<QLineEdit>("EditA1")->text(), QStringLiteral("3"));
}

TEST_F(NewTest, OkWithACancelledFileDialogStillRefreshesTheWindow) {
  startOn(&sceneA_);
  // A count of 3 to start from, so that the 0 below shows that the window was refreshed.
  runSteps(3);
  const QStringList before = entries();
  runNew([&](TEditDlg& editor) {
    in(editor, "EditA1")->setText(QStringLiteral("4"));
    click(editor, "OKBtn");  // the file dialog is cancelled
  });
  EXPECT_EQ(dialogs_.saveAsked, 1);
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(readStartFile(), Encoded(a_));
  EXPECT_EQ(g().StepCount, 0);
  EXPECT_EQ(child<QLabel>("LTime")->text(), QStringLiteral("0"));
  EXPECT_EQ(fname(), a_);
  // The 4 typed into EditA1 is lost: OK asks for the file name first and reads the parameters only
  // once it has one.
  EXPECT_EQ(g().A1, 1.5L) << "nothing was read from the fields";
  EXPECT_EQ(child<QLineEdit>("EditA1")->text(), QStringLiteral("1.5"));
}

TEST_F(NewTest, YesWithABadFieldKeepsWhatCameBeforeAndCancelRefreshesNothing) {
  startOn(&sceneA_);
  runSteps(2);
  const Extended y = g().Y[1];
  runNew([&](TEditDlg& editor) {
    selectRow(editor, 1);
    // Submit takes the 5 for x and then meets the cleared y field: one message, x already changed,
    // y as it was.
    in(editor, "EditX")->setText(QStringLiteral("5"));
    in(editor, "EditY")->setText(QString());
    click(editor, "Submit");
    click(editor, "CancelBtn");
  });
  EXPECT_EQ(prompts_.errors.size(), 1u);
  EXPECT_EQ(g().X[1], 5);
  EXPECT_EQ(g().Y[1], y);
  EXPECT_EQ(g().StepCount, 2) << "a cancelled New leaves the window";
  EXPECT_EQ(fname(), a_);
}

TEST_F(NewTest, EditorSaveAsWritesACopyAndKeepsTheCurrentScene) {
  startOn(&sceneA_);
  const QByteArray aBefore = readFile(a_);
  const QString copy = path(QStringLiteral("copy.tgrv"));
  dialogs_.savePaths = {copy};
  runNew([&](TEditDlg& editor) {
    in(editor, "EditA1")->setText(QStringLiteral("3"));
    click(editor, "Saveas");
    EXPECT_TRUE(editor.isVisible()) << "Save As leaves the editor open";
    click(editor, "CancelBtn");
  });
  Global stored;
  // The copy holds the typed A1 together with the rest of the current scene, such as X[7], while
  // the file, the name and the start file of scene a stay as they were.
  ASSERT_TRUE(ReadSceneFile(Encoded(copy).toStdString(), stored).ok());
  EXPECT_EQ(stored.A1, 3);
  EXPECT_EQ(stored.X[7], 0.5L);
  EXPECT_EQ(sceneName(), a_);
  EXPECT_EQ(readStartFile(), Encoded(a_));
  EXPECT_EQ(readFile(a_), aBefore);
  EXPECT_EQ(child<QLineEdit>("EditA1")->text(), QStringLiteral("1.5")) << "Cancel: the window is not refreshed";
  EXPECT_TRUE(prompts_.errors.empty());
}

// The editor writes through the window's own session: Save knows the file the
// editor wrote as its own and asks nothing, yet still asks once another
// program has changed it.
TEST_F(NewTest, SaveKnowsWhatTheEditorWrote) {
  startOn(&sceneA_);
  // The editor's Save As is pointed at the file the window already has open, which changes its
  // bytes behind the back of a Save that only remembered the loading.
  dialogs_.savePaths = {a_};
  runNew([&](TEditDlg& editor) {
    in(editor, "EditA1")->setText(QStringLiteral("3"));
    click(editor, "Saveas");  // over the current scene's own file
    click(editor, "CancelBtn");
  });
  triggerAction("Save1");
  EXPECT_TRUE(prompts_.defaultNoQuestions.empty()) << prompts_.defaultNoQuestions[0].toStdString();
  EXPECT_EQ(readFile(a_), RecordBytes(g()));

  const QString s = path(QStringLiteral("new.tgrv"));
  dialogs_.savePaths = {s};
  runNew([&](TEditDlg& editor) { click(editor, "OKBtn"); });
  ASSERT_EQ(sceneName(), s);
  triggerAction("Save1");
  EXPECT_TRUE(prompts_.defaultNoQuestions.empty());
  // Written straight to the disk, past the window's session, as another program would do it.
  writeScene(QStringLiteral("new.tgrv"), SceneB());
  triggerAction("Save1");  // answered No
  // One question in the whole test, and it comes from this last Save.
  EXPECT_EQ(prompts_.defaultNoQuestions.size(), 1u);
  EXPECT_TRUE(prompts_.errors.empty());
}

}  // namespace
}  // namespace orb::test
