/*
 * Runs the session's scene commands against real files in a temporary folder and checks what each
 * leaves behind. The tests share one pattern: bring the shared state `g` and the start file to a
 * known point, keep a copy of `g` and sometimes of the file bytes, run the command, then compare.
 * A command that fails or has nothing to do must leave `g` equal to that copy. Messages are
 * searched for the path or the system's reason, while file contents are compared byte for byte.
 * The session is made at its first use, so the start path has to be chosen before that.
 */
#include "session/SessionFixture.h"

namespace orb::testing {
namespace {

class OpenTest : public SessionTest {};

// Open from the figure, some steps into a count: the file is read first with
// nothing changed, then the start file names it, then it is taken in.
TEST_F(OpenTest, ReadsFirstThenNamesItInTheStartFileThenTakesItIn) {
  const std::string a = WriteScene("a.tgrv", SceneA());
  g = MakeTetraSpiralScene();
  g.SceneFileName = "ThetraSpiral";
  // Not zero, so that the count of 0 expected after the scene is taken in can only come from the
  // command.
  g.StepCount = 5;
  // An empty start file reads back as "", while an absent one would read as "<missing>"; the check
  // after the read can thus tell an untouched file from a removed one.
  WriteBytes(StartPath(), "");
  const Global before = g;

  SceneToOpen scene;
  const Outcome<OpenResult> read = Session().ReadSceneToOpen(a, scene);
  ASSERT_EQ(read.result, OpenResult::Read);
  EXPECT_EQ(read.message.kind, SessionMessage::Kind::None);
  EXPECT_TRUE(SameState(g, before));
  EXPECT_EQ(StartFileContent(), "");

  const Outcome<OpenResult> taken = Session().TakeInScene(scene);
  ASSERT_EQ(taken.result, OpenResult::Opened);
  EXPECT_EQ(taken.message.kind, SessionMessage::Kind::None);
  EXPECT_EQ(StartFileContent(), a) << "exactly the path, without a line end";
  EXPECT_EQ(g.SceneFileName, a);
  EXPECT_EQ(g.StartEntry, a);
  EXPECT_FALSE(g.SpiralMode);
  EXPECT_EQ(g.StepCount, 0);
  // The comparison is with the loaded form of the scene, because SameScene also compares the
  // next-step and plot arrays, which loading sets from the stored values.
  EXPECT_TRUE(SameScene(g, Loaded(SceneA())));
}

enum class BadFile { Missing, Short, Folder, Unreadable };
struct BadOpen {
  const char* name;
  BadFile file;
  const char* reason;  // in the message
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name for a failing
// parameter instead of its raw bytes.
void PrintTo(const BadOpen& c, std::ostream* os) { *os << c.name; }

class FailedOpen : public SessionTest, public ::testing::WithParamInterface<BadOpen> {};

// A file that cannot be opened or read changes nothing, so that a Save that
// follows writes the current scene where it came from.
TEST_P(FailedOpen, LeavesEverythingAndSaveStillWritesTheCurrentScene) {
  const std::string b = UseScene("b.tgrv", SceneB());
  std::string target = PathOf("bad.tgrv");
  switch (GetParam().file) {
    case BadFile::Missing: break;
    // All of a valid record but its last byte, so only the length can give the file away.
    case BadFile::Short: WriteBytes(target, RecordBytes(SceneA()).substr(0, SceneRecordSize - 1)); break;
    case BadFile::Folder: std::filesystem::create_directory(target); break;
    // This target lies outside the temporary folder and exists beforehand; the test only passes it
    // to the read and never writes to it.
    case BadFile::Unreadable: target = UnreadableFile(); break;
  }
  g.X[1] = 4;  // since loaded, so that Save has something to write
  const Global before = g;
  // Only the short file has bytes to compare later. The folder and the unreadable file exist too,
  // but their content cannot be read, so Exists alone would not be enough here.
  const std::string targetBefore = Exists(target) && GetParam().file == BadFile::Short ? ReadBytes(target) : "";

  SceneToOpen scene;
  const Outcome<OpenResult> read = Session().ReadSceneToOpen(target, scene);
  EXPECT_EQ(read.result, OpenResult::SceneUnreadable);
  EXPECT_EQ(read.message.kind, SessionMessage::Kind::Error);
  EXPECT_NE(read.message.text.find(target), std::string::npos) << read.message.text;
  EXPECT_NE(read.message.text.find(GetParam().reason), std::string::npos) << read.message.text;
  EXPECT_TRUE(SameState(g, before));
  EXPECT_EQ(StartFileContent(), b);

  ASSERT_EQ(Session().Save().result, SaveResult::Saved);
  // The record is packed from `g` as it is now, X[1] = 4 included, so the bytes match only if Save
  // wrote to b.tgrv after the failed read.
  EXPECT_EQ(ReadBytes(b), RecordBytes(g));
  if (GetParam().file == BadFile::Short) {
    EXPECT_EQ(ReadBytes(target), targetBefore);
  }
}

// Three reasons are the system's own texts for ENOENT, EISDIR and EIO. Reaching the end of a file
// early is no system error, so the short file is recognised by a wording of its own.
INSTANTIATE_TEST_SUITE_P(Files, FailedOpen,
                         ::testing::Values(BadOpen{"Missing", BadFile::Missing, "No such file or directory"},
                                           BadOpen{"Short3823Bytes", BadFile::Short, "beyond end of file"},
                                           BadOpen{"Folder", BadFile::Folder, "Is a directory"},
                                           BadOpen{"ReadFails", BadFile::Unreadable, "Input/output error"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading the scene succeeds here and only the step after it fails, so the test covers a command
// that stops halfway: the names in `g` must end up as they were, along with the scene and the step
// count.
TEST_F(OpenTest, StartFileThatCannotBeWrittenTakesNothingInAndRestoresTheNames) {
  UseStartFile(UnderAFile("Start.-tg-"));
  const std::string a = WriteScene("a.tgrv", SceneA());
  // The scene is loaded by hand because UseScene would also write the start file, and the folder
  // in this start path is a regular file.
  UnpackScene(PackScene(SceneB()), g);
  g.SceneFileName = g.StartEntry = "b.tgrv";
  g.StepCount = 3;
  const Global before = g;

  SceneToOpen scene;
  ASSERT_EQ(Session().ReadSceneToOpen(a, scene).result, OpenResult::Read);
  const Outcome<OpenResult> taken = Session().TakeInScene(scene);
  EXPECT_EQ(taken.result, OpenResult::StartFileNotWritten);
  EXPECT_EQ(taken.message.kind, SessionMessage::Kind::Error);
  EXPECT_NE(taken.message.text.find("Start.-tg-"), std::string::npos) << taken.message.text;
  EXPECT_NE(taken.message.text.find(NotADirectory()), std::string::npos) << taken.message.text;
  EXPECT_TRUE(SameState(g, before));
}

enum class SaveTarget { FigureShown, Writable, FolderIsAFile };
struct SaveCase {
  const char* name;
  SaveTarget target;
  SaveResult result;
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class Save : public SessionTest, public ::testing::WithParamInterface<SaveCase> {};

// Save writes the state, as it stands, to the current scene file and
// touches nothing else: no name, no flag, no start file.
TEST_P(Save, WritesTheStateToTheCurrentSceneOnly) {
  const SaveCase& c = GetParam();
  UseScene("a.tgrv", SceneA());
  // Only the name is redirected, after UseScene has written a.tgrv; that file stays on disk and
  // can be checked for stray writes.
  if (c.target == SaveTarget::FolderIsAFile) g.SceneFileName = UnderAFile("a.tgrv");
  if (c.target == SaveTarget::FigureShown) g.SpiralMode = 1;
  g.X[1] = 6;
  g.StepCount = 3;
  // Differs from the scene's name on purpose: had it held the path of a.tgrv, a Save that wrongly
  // rewrote the start file would go unnoticed.
  WriteBytes(StartPath(), "elsewhere");
  const std::string fileBefore = ReadBytes(PathOf("a.tgrv"));
  const Global before = g;

  const Outcome<SaveResult> saved = Session().Save();
  EXPECT_EQ(saved.result, c.result);
  EXPECT_TRUE(SameState(g, before));
  EXPECT_EQ(StartFileContent(), "elsewhere");
  if (c.result == SaveResult::Saved) {
    EXPECT_EQ(ReadBytes(g.SceneFileName), RecordBytes(g));
  } else {
    // These bytes were read before the save and hold the scene as UseScene wrote it, without the
    // later change to X[1].
    EXPECT_EQ(ReadBytes(PathOf("a.tgrv")), fileBefore);
  }
  if (c.result == SaveResult::SceneNotWritten) {
    EXPECT_EQ(saved.message.kind, SessionMessage::Kind::Error);
    EXPECT_NE(saved.message.text.find(g.SceneFileName), std::string::npos) << saved.message.text;
    EXPECT_NE(saved.message.text.find(NotADirectory()), std::string::npos) << saved.message.text;
  } else {
    EXPECT_EQ(saved.message.kind, SessionMessage::Kind::None);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, Save,
                         ::testing::Values(SaveCase{"FigureShown", SaveTarget::FigureShown, SaveResult::NothingToSave},
                                           SaveCase{"Writable", SaveTarget::Writable, SaveResult::Saved},
                                           SaveCase{"FolderIsAFile", SaveTarget::FolderIsAFile,
                                                    SaveResult::SceneNotWritten}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, SaveAsWhileTheFigureIsShownWritesNothing) {
  g = MakeTetraSpiralScene();
  g.SceneFileName = "ThetraSpiral";
  WriteBytes(StartPath(), "");
  const Global before = g;
  const Outcome<SaveResult> saved = Session().SaveAs(PathOf("c.tgrv"));
  EXPECT_EQ(saved.result, SaveResult::NothingToSave);
  EXPECT_FALSE(Exists(PathOf("c.tgrv")));
  EXPECT_EQ(StartFileContent(), "");
  EXPECT_TRUE(SameState(g, before));
}

TEST_F(SessionTest, SaveAfterSaveAsGoesToTheNewName) {
  const std::string a = UseScene("a.tgrv", SceneA());
  const std::string aBefore = ReadBytes(a);
  const std::string c = PathOf("c.tgrv");
  ASSERT_EQ(Session().SaveAs(c).result, SaveResult::Saved);
  // Changed between the two saves, so that c.tgrv equals the current record only if the second
  // Save went there, while a.tgrv must keep its first bytes.
  g.X[1] = 7;
  ASSERT_EQ(Session().Save().result, SaveResult::Saved);
  EXPECT_EQ(ReadBytes(c), RecordBytes(g));
  EXPECT_EQ(ReadBytes(a), aBefore);
  EXPECT_EQ(StartFileContent(), c);
}

struct ResetCase {
  const char* name;
  bool figureShown;
  bool running;
  ResetResult result;
};
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class VelocityReset : public SessionTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(VelocityReset, ZeroesEverySlotsVelocitiesOnlyWhenIdleOnAScene) {
  const ResetCase& c = GetParam();
  UseScene("a.tgrv", SceneA());
  g.SpiralMode = c.figureShown;
  // Stopped is the opposite of running: the "Idle" case has running false, which gives Stopped =
  // 1.
  g.Stopped = !c.running;
  g.UNext[2] = 0.75L;  // next-step values of their own, which the reset clears too
  g.WNext[60] = -3;
  const Global before = g;

  EXPECT_EQ(Session().ResetVelocities(), c.result);
  const bool zeroed = c.result == ResetResult::VelocitiesZeroed;
  // Taon slots count from 1. The loop takes in absent slots as well, such as slot 40, where SceneA
  // puts a velocity of 2.
  for (int k = 1; k <= MaxTaons; ++k) {
    const Extended got[6] = {g.U[k], g.V[k], g.W[k], g.UNext[k], g.VNext[k], g.WNext[k]};
    const Extended was[6] = {before.U[k], before.V[k], before.W[k], before.UNext[k], before.VNext[k], before.WNext[k]};
    // For example, U[1] starts at 0.25: it must be 0 in the "Idle" case and still 0.25 in the
    // "Running" and "FigureShown" cases.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], zeroed ? 0 : was[i]) << "taon " << k << " velocity " << i;
    EXPECT_TRUE(g.X[k] == before.X[k] && g.Y[k] == before.Y[k] && g.Z[k] == before.Z[k]) << k;
    EXPECT_TRUE(g.XNext[k] == before.XNext[k] && g.PlotX[k] == before.PlotX[k]) << k;
  }
  EXPECT_EQ(g.SceneFileName, before.SceneFileName);
  EXPECT_EQ(StartFileContent(), before.SceneFileName) << "the save that follows is the caller's";
}

INSTANTIATE_TEST_SUITE_P(States, VelocityReset,
                         ::testing::Values(ResetCase{"Idle", false, false, ResetResult::VelocitiesZeroed},
                                           ResetCase{"FigureShown", true, false, ResetResult::NothingDone},
                                           ResetCase{"Running", false, true, ResetResult::NothingDone}),
                         [](const auto& info) { return std::string(info.param.name); });

// Undo puts a start entry back that may differ from the scene's name (the
// reload names a missing scene's path while the easy square stands in): the
// start file gets exactly the entry, and the state takes it once written;
// a start file that cannot be written leaves both as they were.
TEST_F(SessionTest, RestoredStartEntryIsWrittenExactly) {
  struct Case {
    const char* name;
    bool writable;
  };
  for (const Case c : {Case{"written", true}, Case{"not written", false}}) {
    SCOPED_TRACE(c.name);
    // UseStartFile also drops the current session, so each pass gets a new one built with its own
    // start path, on the same `g`.
    UseStartFile(c.writable ? PathOf("Start.-tg-") : UnderAFile("Start.-tg-"));
    if (c.writable) WriteBytes(StartPath(), "now.tgrv");
    // Both names are set anew in each pass, since the first pass leaves StartEntry at the restored
    // value. They differ from each other so that a mix-up of the two would show.
    g.SceneFileName = "shown.tgrv";
    g.StartEntry = "now.tgrv";
    const Global before = g;
    // The test makes no file at this path: the entry is handled as text to be written, not as a
    // scene to be opened.
    const Outcome<SaveResult> restored = Session().RestoreStartEntry("/old/entry.tgrv");
    if (c.writable) {
      EXPECT_EQ(restored.result, SaveResult::Saved);
      EXPECT_EQ(StartFileContent(), "/old/entry.tgrv");
      EXPECT_EQ(g.StartEntry, "/old/entry.tgrv");
      EXPECT_EQ(g.SceneFileName, "shown.tgrv");
    } else {
      EXPECT_EQ(restored.result, SaveResult::StartFileNotWritten);
      EXPECT_NE(restored.message.text.find(NotADirectory()), std::string::npos) << restored.message.text;
      EXPECT_TRUE(SameState(g, before));
    }
  }
}

}  // namespace
}  // namespace orb::testing
