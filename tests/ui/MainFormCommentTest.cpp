/*
 * Drives the main window's commentary memo with simulated keys and focus changes, and checks the
 * questions asked, the text files written and the CommentChanged flag. The tests prepare scenes in
 * the fixture's folder, open the window, load or type text and then take the focus away, which is
 * when a changed text is offered for saving. Answers must be queued in prompts_.answers before the
 * step that asks; with none queued the question counts as No. Line breaks are CR LF in the files
 * and LF in the memo.
 */
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <cerrno>
#include <cstring>

#include "figures/SampleScenes.h"
#include "storage/CommentFile.h"
#include "ui/MainFormFixture.h"

namespace orb::test {
namespace {

// Compared word for word with the recorded prompts, so a new wording in the window needs the same
// change here.
const QString kQuestion = QStringLiteral("The text was changed. Save now?");

// Makes `folder` the working folder for as long as it lives.
class WorkingFolder {
 public:
  // The old folder is read in the initialiser, before setCurrent replaces it. The working folder
  // belongs to the whole process, so leaving it changed would shift the relative paths of later
  // tests.
  explicit WorkingFolder(const QString& folder) : previous_(QDir::currentPath()) { QDir::setCurrent(folder); }
  ~WorkingFolder() { QDir::setCurrent(previous_); }

 private:
  QString previous_;
};

class CommentTest : public MainFormTest {
 protected:
  // Looked up by name on each call, so that no pointer is held across restart().
  QPlainTextEdit* memo() { return child<QPlainTextEdit>("Comment"); }
  QString memoText() { return memo()->toPlainText(); }

  // Puts the focus into the memo, as a click on it does.
  void enterMemo() {
    // A widget on a hidden tab page cannot take the focus, so the memo's page is brought up first.
    child<QTabWidget>("PageControl")->setCurrentIndex(1);
    memo()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // A failing ASSERT returns only from this helper; the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(memo()->hasFocus());
  }
  // Types at the end of the memo's text: each line, then Return between them.
  void type(const QStringList& lines) {
    enterMemo();
    memo()->moveCursor(QTextCursor::End);
    for (qsizetype i = 0; i < lines.size(); ++i) {
      // No Return goes before the first entry, which therefore continues the memo's last line. A
      // list that starts with an empty string, such as {"", "second line"}, begins a new line
      // instead.
      if (i > 0) QTest::keyClick(memo(), Qt::Key_Return);
      QTest::keyClicks(memo(), lines[i]);
    }
  }
  // Moves the focus from the memo to another control of the window.
  void leaveMemo() {
    child<QLineEdit>("FName")->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }

  QString writeSceneWithComment(const QString& name, const QByteArray& comment) {
    const QString scene = writeScene(name, MakeEasySquareScene());
    // A null array, as QByteArray() gives, means no commentary file at all; an empty but non-null
    // one would create an empty file.
    if (!comment.isNull()) writeFile(commentOf(scene), comment);
    return scene;
  }
  static QString commentOf(const QString& scene) {
    // Uses the program's own CommentFileName, so tests built on this helper do not prove the
    // naming rule; the literal names in the Scenes cases do.
    return QFile::decodeName(QByteArray::fromStdString(CommentFileName(QFile::encodeName(scene).toStdString())));
  }
  void openScene(const QString& scene) {
    // The scripted dialog takes its answer while the action runs, so the path must be set first.
    dialogs_.openPaths = {scene};
    triggerAction("Open1");
  }
};

struct NameCase {
  const char* name;
  const char* scene;    // relative to the working folder; "" is the figure
  const char* comment;  // where its commentary goes
};

class CommentName : public CommentTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CommentName, YesSavesBesideTheSceneUnderTheDerivedName) {
  // The scene names are relative, so the process has to stand in the test's folder from the
  // opening of the window until the memo has saved.
  const WorkingFolder here(dir_.path());
  const QString scene = QString::fromLatin1(GetParam().scene);
  open();
  if (!scene.isEmpty()) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path(scene)).path()));
    writeScene(scene, MakeEasySquareScene());
    openScene(scene);
    // The name must stay relative as the dialog gave it. A full path would be longer than four
    // characters in all cases and would hide the short-name cases.
    ASSERT_EQ(QString::fromStdString(g().SceneFileName), scene);
  }
  type({QStringLiteral(" and more"), QStringLiteral("line two")});
  prompts_.answers = {true};
  leaveMemo();
  EXPECT_EQ(prompts_.questions, std::vector<QString>{kQuestion});
  // "No Comment" is what the memo holds when no commentary was loaded. The typed text follows it,
  // and the last line gets no line end.
  EXPECT_EQ(readFile(path(QString::fromLatin1(GetParam().comment))), QByteArray("No Comment and more\r\nline two"));
  EXPECT_TRUE(prompts_.errors.empty());
}

// The last four characters of the scene name give way to ".txt": "a/b.tgrv" leaves "a/b." and
// becomes "a/b..txt", and "abcd" leaves nothing, hence ".txt". The three characters of "abc" are
// too few to cut and stay whole. Without a scene the name is fixed.
INSTANTIATE_TEST_SUITE_P(Scenes, CommentName,
                         ::testing::Values(NameCase{"Figure", "", "ThetraSp.txt"},
                                           NameCase{"SceneInAFolder", "a/b.tgrv", "a/b..txt"},
                                           NameCase{"FourCharacters", "abcd", ".txt"},
                                           NameCase{"ThreeCharacters", "abc", "abc.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No ends the pending change without writing, so the question comes once for each change and not
// at each leaving. The memo keeps the refused text, and a later Yes writes all of it: ", typed" is
// refused first and saved with the second line.
TEST_F(CommentTest, NoLeavesTheFileAndTheQuestionComesAgainAfterTheNextEdit) {
  const QString scene = writeSceneWithComment(QStringLiteral("a.tgrv"), "About A");
  writeStartFile(QFile::encodeName(scene));
  open();
  ASSERT_EQ(memoText(), QStringLiteral("About A"));

  // The load changed the memo's text: the first leaving asks, though nothing was typed.
  enterMemo();
  leaveMemo();
  EXPECT_EQ(prompts_.questions.size(), 1u);
  enterMemo();
  leaveMemo();
  EXPECT_EQ(prompts_.questions.size(), 1u) << "no change since the last question";

  type({QStringLiteral(", typed")});
  leaveMemo();  // No
  ASSERT_EQ(prompts_.questions.size(), 2u);
  EXPECT_EQ(prompts_.questions[1], kQuestion);
  EXPECT_EQ(readFile(commentOf(scene)), QByteArray("About A"));

  type({QString(), QStringLiteral("second line")});
  prompts_.answers = {true};
  leaveMemo();
  EXPECT_EQ(prompts_.questions.size(), 3u);
  EXPECT_EQ(readFile(commentOf(scene)), QByteArray("About A, typed\r\nsecond line"));

  // Saved again, the same file is replaced; no other file appears.
  type({QStringLiteral("!")});
  prompts_.answers = {true};
  leaveMemo();
  EXPECT_EQ(readFile(commentOf(scene)), QByteArray("About A, typed\r\nsecond line!"));
  // Hidden files are listed too, so that a leftover of the save would show. Sorting goes by
  // character code, which puts "a..txt" before "a.tgrv".
  QStringList files = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
  files.sort();
  EXPECT_EQ(files, (QStringList{QStringLiteral("Start.-tg-"), QStringLiteral("a..txt"), QStringLiteral("a.tgrv")}));

  restart();
  EXPECT_EQ(memoText(), QStringLiteral("About A, typed\nsecond line!"));
  EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(CommentTest, OpenLoadsTheCommentaryOnlyWhenThereIsOne) {
  const QString a = writeSceneWithComment(QStringLiteral("a.tgrv"), "About A");
  const QString same = writeSceneWithComment(QStringLiteral("same.tgrv"), "About A");
  const QString none = writeSceneWithComment(QStringLiteral("none.tgrv"), QByteArray());
  const QString d = writeSceneWithComment(QStringLiteral("d.tgrv"), "About D\r\nin two lines");
  writeStartFile(QFile::encodeName(a));
  open();
  // The load at start-up raised CommentChanged. Clearing it here lets the checks below tell only
  // of the later opens.
  enterMemo();
  leaveMemo();  // the question after the start-up load, answered No
  ASSERT_FALSE(g().CommentChanged);

  openScene(same);
  EXPECT_FALSE(g().CommentChanged) << "the same text raises no change";
  openScene(none);
  EXPECT_EQ(memoText(), QStringLiteral("About A")) << "a scene without commentary keeps the memo";
  EXPECT_FALSE(g().CommentChanged);
  openScene(d);
  EXPECT_EQ(memoText(), QStringLiteral("About D\nin two lines"));
  EXPECT_TRUE(g().CommentChanged);

  // The reload does not read the commentary.
  writeFile(commentOf(d), "Changed on disk");
  triggerAction("Daons1");
  EXPECT_EQ(memoText(), QStringLiteral("About D\nin two lines"));
  EXPECT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(prompts_.errors.empty());
}

// The load's change is still pending when Save As renames the scene. The file name is derived at
// the time of saving, so the text read from a's file is written beside c.tgrv.
TEST_F(CommentTest, SaveAsLeavesTheCommentaryToTheMemoWhichSavesUnderTheNewName) {
  const QString a = writeSceneWithComment(QStringLiteral("a.tgrv"), "About A");
  writeStartFile(QFile::encodeName(a));
  open();
  const QString c = path(QStringLiteral("c.tgrv"));
  dialogs_.savePaths = {c};
  triggerAction("Saveas1");
  EXPECT_FALSE(QFileInfo::exists(commentOf(c)));
  prompts_.answers = {true};
  enterMemo();
  leaveMemo();
  EXPECT_EQ(readFile(commentOf(c)), QByteArray("About A"));
}

TEST_F(CommentTest, FailedSaveIsReportedAndAskedAgain) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("scenes")));
  const QString scene = writeSceneWithComment(QStringLiteral("scenes/a.tgrv"), QByteArray());
  writeStartFile(QFile::encodeName(scene));
  open();
  // The scene is already in memory, so only the later write of the commentary meets the missing
  // folder and fails with ENOENT.
  ASSERT_TRUE(QDir(path(QStringLiteral("scenes"))).removeRecursively());
  type({QStringLiteral(" typed")});
  // Yes starts the save that fails; No answers the repeated question. Unlike No, a failed save
  // leaves the change pending.
  prompts_.answers = {true, false};
  leaveMemo();
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(prompts_.errors[0].contains(commentOf(scene))) << prompts_.errors[0].toStdString();
  EXPECT_TRUE(prompts_.errors[0].contains(QString::fromLatin1(std::strerror(ENOENT)))) << prompts_.errors[0].toStdString();
  enterMemo();
  leaveMemo();
  EXPECT_EQ(prompts_.questions.size(), 2u) << "the text is still unsaved";
}

// Typed text is not lost without a question: Open that would replace it and
// closing the window ask first, and Yes saves it under the scene it was typed for.
TEST_F(CommentTest, TypedTextIsOfferedBeforeOpenReplacesItAndBeforeTheWindowCloses) {
  const QString a = writeSceneWithComment(QStringLiteral("a.tgrv"), "About A");
  const QString none = writeSceneWithComment(QStringLiteral("none.tgrv"), QByteArray());
  const QString d = writeSceneWithComment(QStringLiteral("d.tgrv"), "About D");
  writeStartFile(QFile::encodeName(a));
  open();

  // Still in the memo, the commands come by their shortcuts or the menu.
  type({QStringLiteral(" for A")});
  prompts_.answers = {true};
  // The question has to come before the scene name changes and d's text fills the memo; otherwise
  // Yes would write the wrong text or beside the wrong scene.
  openScene(d);
  EXPECT_EQ(prompts_.questions, std::vector<QString>{kQuestion});
  EXPECT_EQ(readFile(commentOf(a)), QByteArray("About A for A"));
  EXPECT_EQ(memoText(), QStringLiteral("About D"));

  // A scene without commentary replaces nothing: the text stays, unasked.
  type({QStringLiteral(" typed")});
  openScene(none);
  EXPECT_EQ(prompts_.questions.size(), 1u);
  EXPECT_EQ(memoText(), QStringLiteral("About D typed"));

  prompts_.answers = {true};
  form_->close();
  EXPECT_EQ(prompts_.questions.size(), 2u);
  // The text stayed in the memo when none.tgrv was opened, so it is now saved beside that scene,
  // the one open at closing.
  EXPECT_EQ(readFile(commentOf(none)), QByteArray("About D typed"));
}

// Closing asks less than leaving the memo does: a change that came only from a load makes the
// leaving ask, but not the close.
TEST_F(CommentTest, NothingTypedNoQuestionOnClose) {
  const QString a = writeSceneWithComment(QStringLiteral("a.tgrv"), "About A");
  writeStartFile(QFile::encodeName(a));
  open();
  form_->close();
  EXPECT_TRUE(prompts_.questions.empty()) << "only the load changed the memo";
}

}  // namespace
}  // namespace orb::test
