/*
 * Runs a session's StartUp and Reload against start files in the states StartFile lists, then
 * checks the result, the message, the scene held, the scene name and the start file itself.
 * Prepare puts one state on disk and keeps the named scene's path in scene_, from which
 * ExpectedName later answers. Each parameterised test calls Prepare first, then copies g and the
 * file's content, then acts, so that "as before" means the moment just before the call. Two tables
 * give the expected outcomes; three further tests cover a second start, a reload after a save, and
 * a start file without read permission.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "session/SceneNames.h"
#include "session/SessionFixture.h"

namespace orb::testing {
namespace {

// What the start file holds when start-up or the reload reads it.
enum class StartFile {
  Missing,
  MissingNotCreatable,  // and its folder is a regular file
  Unreadable,           // opens, but the read fails
  Fifo,                 // exists, and is no regular file
  EmptyEntry,
  NamesAMissingScene,
  NamesAShortScene,
  NamesAScene,
  NamesASceneWithCommentary,
};

// What the taons are afterwards.
enum class Holds { Figure, EasySquare, SceneA, AsBefore };

// The scene name afterwards.
enum class Name { Figure, EasySquare, ScenePath, AsBefore };

// Shares the preparation and the checks between the start-up and the reload tests, so that both
// are held to the same meaning of each state.
class StartFileTest : public SessionTest {
 protected:
  // Prepares the start file (and the scene it names); returns that scene's path.
  std::string Prepare(StartFile file) {
    switch (file) {
      // Nothing is written: scene_ stays empty, so the write after the switch is skipped too.
      case StartFile::Missing: break;
      case StartFile::MissingNotCreatable: UseStartFile(UnderAFile("Start.-tg-")); break;
      // /proc/self/mem opens, but a read at offset 0 fails with an input/output error because
      // nothing is mapped there.
      case StartFile::Unreadable: UseStartFile(UnreadableFile()); break;
      // Mode 0600 lets the owner open it, so a refusal comes from the kind of file and not from
      // its permissions.
      case StartFile::Fifo: EXPECT_EQ(::mkfifo(StartPath().c_str(), 0600), 0); break;
      case StartFile::EmptyEntry: WriteBytes(StartPath(), ""); break;
      // Only the path is set; no scene file is written, yet the start file will name it.
      case StartFile::NamesAMissingScene: scene_ = PathOf("gone.tgrv"); break;
      case StartFile::NamesAShortScene:
        scene_ = PathOf("short.tgrv");
        // One byte less than a record is the closest a file can come to being whole, so a size
        // check that is off by one shows.
        WriteBytes(scene_, RecordBytes(SceneA()).substr(0, SceneRecordSize - 1));
        break;
      case StartFile::NamesASceneWithCommentary:
        // The CRLF has to come back from ReadCommentary as a bare newline, as the "A ring\nof
        // four" in the table expects.
        WriteBytes(PathOf("ring..txt"), "A ring\r\nof four");
        [[fallthrough]];
      case StartFile::NamesAScene: scene_ = WriteScene("ring.tgrv", SceneA()); break;
    }
    // A path and a second line: the entry is the first line alone.
    if (!scene_.empty()) WriteBytes(StartPath(), scene_ + "\r\nnot part of the entry");
    return scene_;
  }

  // ScenePath reads scene_, so Prepare must have run before this is called.
  std::string ExpectedName(Name name, const Global& before) const {
    switch (name) {
      case Name::Figure: return std::string(FigureSceneName);
      case Name::EasySquare: return std::string(EasySquareSceneName);
      case Name::ScenePath: return scene_;
      case Name::AsBefore: break;
    }
    return before.SceneFileName;
  }

  // AsBefore compares the scene with the snapshot but wants SpiralMode off, not unchanged: the
  // reload test takes its snapshot with SpiralMode at 1, and the reload must clear it even when it
  // loads nothing.
  static void ExpectHolds(Holds holds, const Global& g, const Global& before) {
    switch (holds) {
      case Holds::Figure:
        EXPECT_TRUE(HoldsFigure(g));
        // Taons are numbered from 1, so the loop includes MaxTaons and leaves index 0 alone.
        for (int k = 1; k <= MaxTaons; ++k) EXPECT_FALSE(g.TaonPresent[k]) << k;
        break;
      case Holds::EasySquare:
        EXPECT_FALSE(g.SpiralMode);
        EXPECT_TRUE(HoldsEasySquare(g));
        break;
      case Holds::SceneA:
        EXPECT_FALSE(g.SpiralMode);
        EXPECT_TRUE(SameScene(g, Loaded(SceneA())));
        break;
      case Holds::AsBefore:
        EXPECT_FALSE(g.SpiralMode);
        EXPECT_TRUE(SameScene(g, before));
        break;
    }
  }

  // The text need only occur somewhere in the message. An empty text is found at position 0 of any
  // string, so for Kind::None the search proves nothing and the emptiness check below does the
  // work.
  static void ExpectMessage(const SessionMessage& message, SessionMessage::Kind kind, const std::string& text) {
    EXPECT_EQ(message.kind, kind);
    EXPECT_NE(message.text.find(text), std::string::npos) << message.text;
    if (kind == SessionMessage::Kind::None) {
      EXPECT_TRUE(message.text.empty()) << message.text;
    }
  }

  // The start file's content, where reading it neither fails nor blocks.
  std::string ContentOf(StartFile file) const {
    // For these two states the empty result is never compared: ExpectStartFileKept looks at the
    // file type of the FIFO and skips the unreadable file.
    return file == StartFile::Unreadable || file == StartFile::Fifo ? "" : StartFileContent();
  }

  // The start file is as it was: the same content, or still a FIFO.
  void ExpectStartFileKept(StartFile file, const std::string& before) const {
    if (file == StartFile::Fifo) {
      struct stat status {};
      // lstat looks at the entry itself without opening it, so it cannot block as a read of the
      // FIFO would. A failed ASSERT leaves this helper only; the calling test goes on.
      ASSERT_EQ(::lstat(StartPath().c_str(), &status), 0);
      EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the FIFO was replaced";
    } else if (file != StartFile::Unreadable) {
      EXPECT_EQ(StartFileContent(), before) << "left as it was";
    }
  }

  // Path of the scene the start file names, empty when it names none. GoogleTest builds a new
  // fixture object for each test, so it starts empty each time.
  std::string scene_;
};

// One row of the start-up table. messageHas is a part of the expected text and must be "" for
// Kind::None; holds and sceneName are separate because a failed load can leave the taons alone and
// still change the name.
struct StartUpCase {
  const char* name;
  StartFile file;
  StartFileLoad result;
  SessionMessage::Kind message;
  const char* messageHas;
  Holds holds;
  Name sceneName;
  bool createsStartFile;
  const char* commentary;  // beside the named scene; nullptr: none
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartUpCase; without it a failure would print the row as raw bytes.
void PrintTo(const StartUpCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface, since StartFileTest already brings the test base class that
// TestWithParam would add a second time.
class StartUp : public StartFileTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUp, LoadsWhatTheStartFileNamesOrFallsBack) {
  const StartUpCase& c = GetParam();
  Prepare(c.file);
  const std::string startBefore = ContentOf(c.file);
  const Global before = g;

  // The odd width shows how the centre is rounded: 801 / 2 gives 400 and 600 / 2 gives 300, as
  // checked below.
  const Outcome<StartFileLoad> start = Session().StartUp(801, 600);
  EXPECT_EQ(start.result, c.result);
  ExpectMessage(start.message, c.message, c.messageHas);
  ExpectHolds(c.holds, g, before);
  EXPECT_EQ(g.SceneFileName, ExpectedName(c.sceneName, before));
  // A scene that is missing or too short still counts as named, so the result and the scene name
  // must agree in those rows as well.
  EXPECT_EQ(NamedAScene(start.result), c.sceneName == Name::ScenePath);
  if (NamedAScene(start.result)) {
    // What the window then loads into the memo.
    const std::optional<std::string> commentary = Session().ReadCommentary();
    // The optional keeps "no commentary" apart from an empty one: nullptr in the table asks for
    // nullopt, not for "".
    EXPECT_EQ(commentary, c.commentary ? std::optional<std::string>(c.commentary) : std::nullopt);
  }
  if (c.createsStartFile) {
    EXPECT_EQ(StartFileContent(), "") << "created empty";
  } else {
    ExpectStartFileKept(c.file, startBefore);
  }

  // The start values come whatever the start file held.
  EXPECT_EQ(g.CenterX, 400);
  EXPECT_EQ(g.CenterY, 300);
  EXPECT_EQ(g.Scale, 120);
  EXPECT_EQ(g.TaonCount, MaxTaons);
  EXPECT_EQ(g.FigureKind, 1);
  EXPECT_EQ(g.PanStep, 5);
  EXPECT_EQ(g.ZoomStep, 3);
  // The L suffix matters where long double is wider than double: 0.01 rounded to double would
  // compare unequal.
  EXPECT_EQ(g.AngleStep, 0.01L);
  // Until FinishStartUp the time step is the scene's, for the field to show.
  EXPECT_EQ(g.Dt, c.holds == Holds::SceneA ? 0.005L : 0);
  EXPECT_FALSE(g.Stopped);
  // Has to follow the checks above, because it replaces the scene's time step, 0.005 for SceneA,
  // with 0.001 and sets Stopped.
  Session().FinishStartUp();
  EXPECT_EQ(g.Dt, 0.001L);
  EXPECT_TRUE(g.Stopped);
}

using Kind = SessionMessage::Kind;
// In the ShortScene row the load fails, so the taons stay as they were, yet the name is already
// the scene's path. MissingScene keeps the path too, but shows the easy square.
INSTANTIATE_TEST_SUITE_P(
    StartFiles, StartUp,
    ::testing::Values(
        StartUpCase{"Missing", StartFile::Missing, StartFileLoad::NoStartFile, Kind::None, "", Holds::Figure,
                    Name::Figure, true, nullptr},
        StartUpCase{"MissingNotCreatable", StartFile::MissingNotCreatable, StartFileLoad::NoStartFile, Kind::Error,
                    "Not a directory", Holds::Figure, Name::Figure, false, nullptr},
        StartUpCase{"Unreadable", StartFile::Unreadable, StartFileLoad::StartFileUnreadable, Kind::Error,
                    "Cannot read '/proc/self/mem'", Holds::Figure, Name::Figure, false, nullptr},
        StartUpCase{"Fifo", StartFile::Fifo, StartFileLoad::StartFileUnreadable, Kind::Error,
                    "Start.-tg-': not a regular file", Holds::Figure, Name::Figure, false, nullptr},
        StartUpCase{"EmptyEntry", StartFile::EmptyEntry, StartFileLoad::NoEntry, Kind::None, "", Holds::Figure,
                    Name::Figure, false, nullptr},
        StartUpCase{"MissingScene", StartFile::NamesAMissingScene, StartFileLoad::SceneMissing, Kind::None, "",
                    Holds::EasySquare, Name::ScenePath, false, nullptr},
        StartUpCase{"ShortScene", StartFile::NamesAShortScene, StartFileLoad::SceneUnreadable, Kind::Error,
                    "beyond end of file", Holds::AsBefore, Name::ScenePath, false, nullptr},
        StartUpCase{"Scene", StartFile::NamesAScene, StartFileLoad::SceneLoaded, Kind::None, "", Holds::SceneA,
                    Name::ScenePath, false, nullptr},
        StartUpCase{"SceneWithCommentary", StartFile::NamesASceneWithCommentary, StartFileLoad::SceneLoaded,
                    Kind::None, "", Holds::SceneA, Name::ScenePath, false, "A ring\nof four"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second start after the first made the start file: the same figure.
TEST_F(StartFileTest, SecondStartWithoutSceneFindsTheEmptyStartFile) {
  ASSERT_EQ(Session().StartUp(800, 600).result, StartFileLoad::NoStartFile);
  Global fresh;
  // Clearing g means that the figure and its name checked below must come from the second start.
  g = fresh;
  const Outcome<StartFileLoad> second = Session().StartUp(800, 600);
  EXPECT_EQ(second.result, StartFileLoad::NoEntry);
  EXPECT_TRUE(HoldsFigure(g));
  EXPECT_EQ(g.SceneFileName, FigureSceneName);
}

// Has no column for a created file: the reload must leave the start file as it is in every row,
// and the test checks that unconditionally.
struct ReloadCase {
  const char* name;
  StartFile file;
  StartFileLoad result;
  SessionMessage::Kind message;
  const char* messageHas;
  Holds holds;
  Name sceneName;
};
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class Reload : public StartFileTest, public ::testing::WithParamInterface<ReloadCase> {};

// The reload starts from a scene in use while the figure is shown, some
// steps into a run's count.
TEST_P(Reload, ReadsTheStartFileAgainAndStopsWhereItCannot) {
  const ReloadCase& c = GetParam();
  // SceneB, not SceneA, so that a scene left alone can be told from the one the start file names.
  UnpackScene(PackScene(SceneB()), g);
  // A name that Prepare never writes. If the reload used this remembered entry instead of reading
  // the file, the rows expecting ScenePath would fail.
  g.SceneFileName = g.StartEntry = "before.tgrv";
  g.SpiralMode = 1;
  // Any count but zero would do; a reload that reset it would show.
  g.StepCount = 7;
  Prepare(c.file);
  const std::string startBefore = ContentOf(c.file);
  const Global before = g;

  const Outcome<StartFileLoad> reloaded = Session().Reload();
  EXPECT_EQ(reloaded.result, c.result);
  ExpectMessage(reloaded.message, c.message, c.messageHas);
  EXPECT_FALSE(g.SpiralMode) << "the figure is left first, whatever follows";
  ExpectHolds(c.holds, g, before);
  EXPECT_EQ(g.SceneFileName, ExpectedName(c.sceneName, before));
  EXPECT_EQ(g.StepCount, 7) << "the reload keeps the count";
  ExpectStartFileKept(c.file, startBefore);
}

// Differs from start-up where nothing is named: a missing start file gives a notice and is not
// created, and an empty entry leads to the easy square instead of the figure.
INSTANTIATE_TEST_SUITE_P(
    StartFiles, Reload,
    ::testing::Values(ReloadCase{"Missing", StartFile::Missing, StartFileLoad::NoStartFile, Kind::Notice,
                                 "The start File not found.", Holds::AsBefore, Name::AsBefore},
                      ReloadCase{"MissingNotCreatable", StartFile::MissingNotCreatable, StartFileLoad::NoStartFile,
                                 Kind::Notice, "The start File not found.", Holds::AsBefore, Name::AsBefore},
                      ReloadCase{"Unreadable", StartFile::Unreadable, StartFileLoad::StartFileUnreadable, Kind::Error,
                                 "Input/output error", Holds::AsBefore, Name::AsBefore},
                      ReloadCase{"Fifo", StartFile::Fifo, StartFileLoad::StartFileUnreadable, Kind::Error,
                                 "not a regular file", Holds::AsBefore, Name::AsBefore},
                      ReloadCase{"EmptyEntry", StartFile::EmptyEntry, StartFileLoad::NoEntry, Kind::None, "",
                                 Holds::EasySquare, Name::EasySquare},
                      ReloadCase{"MissingScene", StartFile::NamesAMissingScene, StartFileLoad::SceneMissing,
                                 Kind::None, "", Holds::EasySquare, Name::ScenePath},
                      ReloadCase{"ShortScene", StartFile::NamesAShortScene, StartFileLoad::SceneUnreadable,
                                 Kind::Error, "short.tgrv", Holds::AsBefore, Name::ScenePath},
                      ReloadCase{"Scene", StartFile::NamesAScene, StartFileLoad::SceneLoaded, Kind::None, "",
                                 Holds::SceneA, Name::ScenePath}),
    [](const auto& info) { return std::string(info.param.name); });

// The reload reads the scene file as it is now: what a Save wrote comes
// back, the time step with it.
TEST_F(StartFileTest, ReloadReadsWhatWasSavedTimeStepIncluded) {
  const std::string path = UseScene("ring.tgrv", SceneA());
  g.X[1] = 3;
  ASSERT_EQ(Session().Save().result, SaveResult::Saved);
  // These two changes are never saved, so the reload must drop them: X[1] returns to the saved 3
  // and Dt from 0.25 to SceneA's 0.005.
  g.X[1] = 9;
  g.Dt = 0.25L;
  ASSERT_EQ(Session().Reload().result, StartFileLoad::SceneLoaded);
  EXPECT_EQ(g.X[1], 3);
  // The test assigns X[1] alone, so this 3 must have been set by the session.
  EXPECT_EQ(g.XNext[1], 3);
  EXPECT_EQ(g.Dt, 0.005L);
  EXPECT_EQ(g.SceneFileName, path);
}

// The start file of a user who may not read it (mode 000): start-up and the
// reload report it and leave it as it is; start-up goes on with the figure.
// Run as an unprivileged user in a child process when the tests run as the
// superuser, who reads any file.
TEST_F(StartFileTest, StartFileWithoutReadPermissionIsReportedAndNeverEmptied) {
  const std::string path = StartPath();
  WriteBytes(path, "/scenes/ring.tgrv");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  // Everyone may write in the folder, so its permissions would not stop a session from replacing
  // the file, and such a replacement would be noticed.
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  // Returns what went wrong, or nothing.
  const auto check = [&path]() -> std::string {
    // Uses its own state and session and returns text instead of using EXPECT, because a failure
    // recorded in a forked child would never reach the parent's test result.
    Global state;
    SceneSession session(state, path);
    const Outcome<StartFileLoad> start = session.StartUp(800, 600);
    if (start.result != StartFileLoad::StartFileUnreadable) return "start-up did not find it unreadable";
    // The whole text is compared. It says "Cannot open", while the file that opens but fails on
    // reading gives "Cannot read".
    if (start.message.kind != SessionMessage::Kind::Error ||
        start.message.text != "Cannot open '" + path + "': " + std::strerror(EACCES))
      return "start-up reported: " + start.message.text;
    if (!state.SpiralMode || state.SceneFileName != FigureSceneName) return "start-up did not show the figure";
    const Outcome<StartFileLoad> reloaded = session.Reload();
    if (reloaded.result != StartFileLoad::StartFileUnreadable || reloaded.message.kind != SessionMessage::Kind::Error)
      return "the reload reported: " + reloaded.message.text;
    return {};
  };
  if (::geteuid() != 0) {
    EXPECT_EQ(check(), "");
  } else {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      // The group goes first: once the user id is given up, the process may no longer change its
      // group.
      const std::string failure = (::setgid(65534) == 0 && ::setuid(65534) == 0) ? check() : "cannot drop privileges";
      // A passed check writes zero bytes and 0 == 0 gives exit status 0. The status therefore
      // tells only whether the text got through; the verdict is the text itself.
      const ssize_t written = ::write(pipeEnds[1], failure.data(), failure.size());
      ::_exit(written == static_cast<ssize_t>(failure.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string failure;
    char buffer[256];
    // The read returns 0 only when no write end is open any more, which is why the parent closes
    // its own first. Draining the pipe before waitpid also keeps the child from blocking on a full
    // pipe.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, got);
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failure, "");
  }
  EXPECT_EQ(ReadBytes(path), "/scenes/ring.tgrv") << "the start file was rewritten";
}

}  // namespace
}  // namespace orb::testing
