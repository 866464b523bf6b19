// What Save asks before it writes over the scene file: whether the file
// could not be read when it was opened, or was changed by another program
// since the session read or wrote it.
#include <fcntl.h>
#include <sys/stat.h>

#include <tuple>

#include "session/SessionFixture.h"

namespace orb::testing {
namespace {

// How the scene file came to be the one in use.
enum class Came { StartUp, Reload, Open, Save, SaveAs, EditorOk };
// What another program did to it afterwards.
enum class Other { Nothing, RewroteSameSize, TouchedOnly, Removed, Created };

class SaveCheckTest : public SessionTest {
 protected:
  // Brings the scene file ring.tgrv into use the given way; returns its path.
  std::string BringIntoUse(Came came) {
    const std::string ring = PathOf("ring.tgrv");
    switch (came) {
      case Came::StartUp:
        WriteScene("ring.tgrv", SceneA());
        WriteBytes(StartPath(), ring);
        EXPECT_EQ(Session().StartUp(800, 600).result, StartFileLoad::SceneLoaded);
        break;
      case Came::Reload:
        WriteScene("ring.tgrv", SceneA());
        WriteBytes(StartPath(), ring);
        EXPECT_EQ(Session().Reload().result, StartFileLoad::SceneLoaded);
        break;
      case Came::Open: {
        WriteScene("ring.tgrv", SceneA());
        SceneToOpen scene;
        EXPECT_EQ(Session().ReadSceneToOpen(ring, scene).result, OpenResult::Read);
        EXPECT_EQ(Session().TakeInScene(scene).result, OpenResult::Opened);
        break;
      }
      case Came::Save:
        // Loaded behind the session's back: known to it only by its Save.
        UseScene("ring.tgrv", SceneA());
        EXPECT_EQ(Session().Save().result, SaveResult::Saved);
        break;
      case Came::SaveAs:
        UseScene("other.tgrv", SceneB());
        EXPECT_EQ(Session().SaveAs(ring).result, SaveResult::Saved);
        break;
      case Came::EditorOk: {
        UseScene("other.tgrv", SceneB());
        EXPECT_EQ(Session().WriteEditedScene(ring).result, SaveResult::Saved);
        Session().TakeInEditedScene();
        break;
      }
    }
    EXPECT_EQ(g.SceneFileName, ring);
    return ring;
  }

  void Do(Other other, const std::string& path) {
    switch (other) {
      case Other::Nothing: break;
      case Other::RewroteSameSize: {
        std::string bytes = ReadBytes(path);
        bytes[100] = static_cast<char>(bytes[100] ^ 1);
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        WriteBytes(path, bytes);
        // Even with the old time put back, the content shows the change.
        const timespec times[2] = {status.st_atim, status.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        break;
      }
      case Other::TouchedOnly: {
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        const timespec times[2] = {status.st_atim, {status.st_mtim.tv_sec + 5, status.st_mtim.tv_nsec}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        break;
      }
      case Other::Removed: std::filesystem::remove(path); break;
      case Other::Created: WriteScene("ring.tgrv", SceneB()); break;
    }
  }
};

class ChangedElsewhere : public SaveCheckTest, public ::testing::WithParamInterface<std::tuple<Came, Other>> {};

// Whatever way the file came into use, Save asks exactly when another
// program changed it since; a removed file loses nothing by being written.
// Once written after the question, the file is the session's again.
TEST_P(ChangedElsewhere, SaveAsksOnlyWhenAnotherProgramChangedTheFile) {
  const auto& [came, other] = GetParam();
  const std::string ring = BringIntoUse(came);
  Do(other, ring);
  const std::string onDisk = Exists(ring) ? ReadBytes(ring) : "<missing>";

  const bool changed = other == Other::RewroteSameSize || other == Other::TouchedOnly;
  const Outcome<SaveCheck> check = Session().CheckBeforeSave();
  EXPECT_EQ(check.result, changed ? SaveCheck::ChangedElsewhere : SaveCheck::Clear);
  if (changed) {
    EXPECT_EQ(check.message.kind, SessionMessage::Kind::Question);
    EXPECT_EQ(check.message.text,
              "The file '" + ring + "' was changed by another program since it was opened or saved. Replace it?");
  } else {
    EXPECT_EQ(check.message.kind, SessionMessage::Kind::None);
  }
  EXPECT_EQ(Exists(ring) ? ReadBytes(ring) : "<missing>", onDisk) << "the check writes nothing";

  ASSERT_EQ(Session().Save().result, SaveResult::Saved);
  EXPECT_EQ(Session().CheckBeforeSave().result, SaveCheck::Clear) << "after its own Save";
}

std::string WayName(const ::testing::TestParamInfo<std::tuple<Came, Other>>& info) {
  static constexpr const char* came[] = {"StartUp", "Reload", "Open", "Save", "SaveAs", "EditorOk"};
  static constexpr const char* other[] = {"Nothing", "RewroteSameSize", "TouchedOnly", "Removed", "Created"};
  return std::string(came[static_cast<int>(std::get<0>(info.param))]) + "Then" +
         other[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Ways, ChangedElsewhere,
                         ::testing::Combine(::testing::Values(Came::StartUp, Came::Reload, Came::Open, Came::Save,
                                                              Came::SaveAs, Came::EditorOk),
                                            ::testing::Values(Other::Nothing, Other::RewroteSameSize,
                                                              Other::TouchedOnly, Other::Removed)),
                         WayName);

// What the scene file was when start-up, the reload or Open read it.
enum class Found { Short, Folder, Missing };
struct UnreadableCase {
  const char* name;
  Came came;  // StartUp, Reload or Open
  Found found;
  SaveCheck check;
};
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class ReadFailed : public SaveCheckTest, public ::testing::WithParamInterface<UnreadableCase> {};

// A file that exists but could not be read is not written over without a
// question (a 3823-byte file may still be recovered); a missing one is,
// as the easy square's save under the missing name has always been.
TEST_P(ReadFailed, SaveAsksBeforeWritingOverAFileThatCouldNotBeRead) {
  const UnreadableCase& c = GetParam();
  const std::string ring = PathOf("ring.tgrv");
  if (c.came == Came::Open) BringIntoUse(Came::Open);  // damaged later, then opened again
  if (c.found == Found::Short) WriteBytes(ring, RecordBytes(SceneB()).substr(0, SceneRecordSize - 1));
  if (c.found == Found::Folder) {
    std::filesystem::remove(ring);
    std::filesystem::create_directory(ring);
  }
  if (c.found == Found::Missing) std::filesystem::remove(ring);
  WriteBytes(StartPath(), ring);
  switch (c.came) {
    case Came::StartUp: Session().StartUp(800, 600); break;
    case Came::Reload: Session().Reload(); break;
    default: {
      SceneToOpen scene;
      EXPECT_EQ(Session().ReadSceneToOpen(ring, scene).result, OpenResult::SceneUnreadable);
      break;
    }
  }
  ASSERT_EQ(g.SceneFileName, ring);
  const Outcome<SaveCheck> check = Session().CheckBeforeSave();
  EXPECT_EQ(check.result, c.check);
  if (c.check == SaveCheck::Unreadable) {
    EXPECT_EQ(check.message.kind, SessionMessage::Kind::Question);
    EXPECT_EQ(check.message.text, "The file '" + ring + "' could not be read. Replace it?");
  }
  if (c.found != Found::Short) return;
  // Yes: the scene in use replaces the damaged file; no question afterwards.
  ASSERT_EQ(Session().Save().result, SaveResult::Saved);
  EXPECT_EQ(ReadBytes(ring), RecordBytes(g));
  EXPECT_EQ(Session().CheckBeforeSave().result, SaveCheck::Clear);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadFailed,
    ::testing::Values(UnreadableCase{"ShortAtStartUp", Came::StartUp, Found::Short, SaveCheck::Unreadable},
                      UnreadableCase{"ShortAtReload", Came::Reload, Found::Short, SaveCheck::Unreadable},
                      UnreadableCase{"ShortWhenOpenedAgain", Came::Open, Found::Short, SaveCheck::Unreadable},
                      UnreadableCase{"FolderAtStartUp", Came::StartUp, Found::Folder, SaveCheck::Unreadable},
                      UnreadableCase{"MissingAtStartUp", Came::StartUp, Found::Missing, SaveCheck::Clear},
                      UnreadableCase{"MissingAtReload", Came::Reload, Found::Missing, SaveCheck::Clear}),
    [](const auto& info) { return std::string(info.param.name); });

// Open of another file that fails leaves the current scene where it came
// from: its own file, unchanged, needs no question.
TEST_F(SaveCheckTest, FailedOpenOfAnotherFileAsksNothing) {
  BringIntoUse(Came::Open);
  WriteBytes(PathOf("bad.tgrv"), "short");
  SceneToOpen scene;
  ASSERT_EQ(Session().ReadSceneToOpen(PathOf("bad.tgrv"), scene).result, OpenResult::SceneUnreadable);
  EXPECT_EQ(Session().CheckBeforeSave().result, SaveCheck::Clear);
}

// A file that was missing when start-up put the easy square in its place
// and that another program made since is not written over silently.
TEST_F(SaveCheckTest, FileMadeElsewhereSinceItWasFoundMissingIsAskedFor) {
  const std::string ring = PathOf("ring.tgrv");
  WriteBytes(StartPath(), ring);
  ASSERT_EQ(Session().StartUp(800, 600).result, StartFileLoad::SceneMissing);
  EXPECT_EQ(Session().CheckBeforeSave().result, SaveCheck::Clear);
  Do(Other::Created, ring);
  EXPECT_EQ(Session().CheckBeforeSave().result, SaveCheck::ChangedElsewhere);
}

// Nothing is asked while the figure is shown (Save does nothing then), nor
// for a scene file the session never read or wrote.
TEST_F(SaveCheckTest, NothingIsAskedForTheFigureOrAnUnknownFile) {
  ASSERT_EQ(Session().StartUp(800, 600).result, StartFileLoad::NoStartFile);
  EXPECT_EQ(Session().CheckBeforeSave().result, SaveCheck::Clear);
  UseScene("ring.tgrv", SceneA());
  WriteBytes(PathOf("ring.tgrv"), "changed by someone");
  EXPECT_EQ(Session().CheckBeforeSave().result, SaveCheck::Clear);
}

// The editor's OK that fails to write keeps the name, and what the session
// knew of that file stays.
TEST_F(SaveCheckTest, FailedEditorWriteKeepsWhatWasKnown) {
  const std::string ring = BringIntoUse(Came::Open);
  ASSERT_EQ(Session().WriteEditedScene(UnderAFile("x.tgrv")).result, SaveResult::SceneNotWritten);
  Session().TakeInEditedScene();
  EXPECT_EQ(Session().CheckBeforeSave().result, SaveCheck::Clear);
  Do(Other::RewroteSameSize, ring);
  EXPECT_EQ(Session().CheckBeforeSave().result, SaveCheck::ChangedElsewhere);
}

}  // namespace
}  // namespace orb::testing
