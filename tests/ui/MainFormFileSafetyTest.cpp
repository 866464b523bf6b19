// What the window does not destroy: a damaged scene file or one that another
// program changed is replaced only after a question whose default is No; a
// start file that cannot be read is reported and kept; a FIFO in a file's
// place is refused.
#include <sys/stat.h>

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>

#include "figures/SampleScenes.h"
#include "storage/SceneRecord.h"
#include "ui/MainFormFixture.h"

namespace orb::test {
namespace {

QByteArray RecordBytes(const Global& g) {
  const SceneRecord r = PackScene(g);
  return QByteArray(reinterpret_cast<const char*>(r.data()), static_cast<qsizetype>(r.size()));
}

class FileSafetyTest : public MainFormTest {
 protected:
  void save() { QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier); }
  static bool isFifo(const QString& p) {
    struct stat status {};
    return ::lstat(QFile::encodeName(p).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
  }
  QString couldNotBeRead(const QString& p) const {
    return QStringLiteral("The file '%1' could not be read. Replace it?").arg(p);
  }
  QString changedElsewhere(const QString& p) const {
    return QStringLiteral("The file '%1' was changed by another program since it was opened or saved. Replace it?")
        .arg(p);
  }
};

class DamagedScene : public FileSafetyTest, public ::testing::WithParamInterface<bool /*found by the reload*/> {};

// The 3823 bytes that start-up or the reload could not read survive Ctrl+S
// until the user answers Yes.
TEST_P(DamagedScene, SaveAsksWithNoAsDefaultBeforeReplacingIt) {
  const QString scene = path(QStringLiteral("ring.tgrv"));
  const QByteArray damaged = RecordBytes(MakeSixtyTaonScene()).left(3823);
  writeFile(scene, damaged);
  if (GetParam()) {
    open();
    writeStartFile(QFile::encodeName(scene));
    triggerAction("Daons1");
  } else {
    writeStartFile(QFile::encodeName(scene));
    open();
  }
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(prompts_.errors[0].contains(QStringLiteral("Read beyond end of file"))) << prompts_.errors[0].toStdString();

  save();  // answered No
  EXPECT_EQ(prompts_.defaultNoQuestions, std::vector<QString>{couldNotBeRead(scene)});
  EXPECT_EQ(readFile(scene), damaged);

  prompts_.answers = {true};
  save();
  EXPECT_EQ(prompts_.defaultNoQuestions.size(), 2u);
  EXPECT_EQ(readFile(scene), RecordBytes(g()));
  save();  // the file is the window's own now
  EXPECT_EQ(prompts_.defaultNoQuestions.size(), 2u);
  EXPECT_TRUE(prompts_.questions.empty()) << "asked with Yes as the default";
  EXPECT_EQ(prompts_.errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Found, DamagedScene, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "ByTheReload" : "AtStartUp"); });

// A second program (another window, tgrv run F -o F) wrote the scene file
// after this window opened it.
TEST_F(FileSafetyTest, SaveAsksBeforeReplacingAFileAnotherProgramChanged) {
  const QString scene = writeScene(QStringLiteral("ring.tgrv"), MakeEasySquareScene());
  writeStartFile(QFile::encodeName(scene));
  open();
  save();
  EXPECT_TRUE(prompts_.defaultNoQuestions.empty()) << "nothing changed since start-up";

  const QByteArray theirs = RecordBytes(MakeSixtyTaonScene());
  writeScene(QStringLiteral("ring.tgrv"), MakeSixtyTaonScene());
  save();  // answered No
  EXPECT_EQ(prompts_.defaultNoQuestions, std::vector<QString>{changedElsewhere(scene)});
  EXPECT_EQ(readFile(scene), theirs);

  prompts_.answers = {true};
  save();
  EXPECT_EQ(readFile(scene), RecordBytes(g()));
  EXPECT_EQ(prompts_.defaultNoQuestions.size(), 2u);
  EXPECT_TRUE(prompts_.errors.empty());
}

// The scene the start file names is missing: Save writes the easy square
// under its name without a question, as it always has.
TEST_F(FileSafetyTest, MissingSceneIsSavedWithoutAQuestion) {
  const QString scene = path(QStringLiteral("gone.tgrv"));
  writeStartFile(QFile::encodeName(scene));
  open();
  save();
  EXPECT_TRUE(prompts_.defaultNoQuestions.empty());
  EXPECT_EQ(readFile(scene), RecordBytes(g()));
  EXPECT_TRUE(prompts_.errors.empty());
}

// The program's own box: No is its default button, so Enter keeps the file.
TEST_F(FileSafetyTest, MessageBoxQuestionHasNoAsItsDefault) {
  MessageBoxPrompts boxes;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    defaultButton = box->standardButton(box->defaultButton());
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_FALSE(boxes.askYesNoDefaultNo(nullptr, QStringLiteral("Replace it?")));
  EXPECT_EQ(defaultButton, QMessageBox::No);
}

// A start file that exists but cannot be opened (here a FIFO) is reported
// at start-up and at F5, and stays what it is; start-up shows the figure.
TEST_F(FileSafetyTest, StartFileThatCannotBeReadIsReportedAndKept) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(startPath()).constData(), 0600), 0);
  open();
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(prompts_.errors[0].contains(startPath() + QStringLiteral("': not a regular file"))) << prompts_.errors[0].toStdString();
  EXPECT_TRUE(g().SpiralMode);
  EXPECT_EQ(g().SceneFileName, "ThetraSpiral");
  EXPECT_TRUE(isFifo(startPath()));

  QTest::keyClick(form_.get(), Qt::Key_F5);
  EXPECT_EQ(prompts_.errors.size(), 2u);
  EXPECT_TRUE(prompts_.notices.empty()) << "no 'The start File not found.' for a file that is there";
  EXPECT_TRUE(isFifo(startPath()));
}

// Save As and the exports refuse a FIFO in place of the chosen file and
// keep it; Save As keeps the scene's name.
TEST_F(FileSafetyTest, WritesOntoAFifoAreRefusedAndTheFifoStays) {
  const QString scene = writeScene(QStringLiteral("ring.tgrv"), MakeEasySquareScene());
  writeStartFile(QFile::encodeName(scene));
  open();
  const QString fifo = path(QStringLiteral("pipe"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  dialogs_.savePaths = {fifo};
  dialogs_.exportPaths = {fifo, fifo};
  triggerAction("Saveas1");
  triggerAction("ExportPicture1");
  triggerAction("ExportListing1");
  ASSERT_EQ(prompts_.errors.size(), 3u);
  for (const QString& e : prompts_.errors)
    EXPECT_EQ(e, QStringLiteral("Cannot write '%1': a FIFO, not a regular file").arg(fifo));
  EXPECT_TRUE(isFifo(fifo));
  EXPECT_EQ(QString::fromStdString(g().SceneFileName), scene);
  EXPECT_EQ(readStartFile(), QFile::encodeName(scene));
}

// A start entry that holds a NUL byte names no file: start-up puts the easy
// square in its place, and Save says why it cannot write instead of
// "File exists" (the system would have taken the part before the NUL).
TEST_F(FileSafetyTest, NulInTheStartEntryIsNamedOnSave) {
  writeFile(path(QStringLiteral("ring")), "a file of that name");
  writeStartFile(QFile::encodeName(path(QStringLiteral("ring"))) + QByteArray(1, '\0') + ".tgrv");
  open();
  EXPECT_EQ(child<QLineEdit>("FName")->text(), QStringLiteral("The easy square"));
  save();
  EXPECT_TRUE(prompts_.defaultNoQuestions.empty());
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_EQ(prompts_.errors[0],
            QStringLiteral("Cannot write '%1\\0.tgrv': the path holds a NUL byte").arg(path(QStringLiteral("ring"))));
  EXPECT_EQ(readFile(path(QStringLiteral("ring"))), QByteArray("a file of that name"));
}

}  // namespace
}  // namespace orb::test
