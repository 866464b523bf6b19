#include "storage/SceneFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "SceneFixtures.h"
#include "TempFolder.h"

namespace orb {
namespace {

using testing::MakeVariedScene;
using testing::SameBits;

std::string RecordBytes(const Global& g) {
  const SceneRecord r = PackScene(g);
  return {reinterpret_cast<const char*>(r.data()), r.size()};
}

class SceneFileTest : public testing::TempFolderTest {};

TEST_F(SceneFileTest, WriteThenReadReturnsEveryValueBitForBit) {
  const Global scene = MakeVariedScene();
  const std::string path = PathOf("scene.tgrv");
  ASSERT_TRUE(WriteSceneFile(path, scene).ok());
  EXPECT_TRUE(ReadBytes(path) == RecordBytes(scene));

  Global loaded;
  ASSERT_TRUE(ReadSceneFile(path, loaded).ok());
  EXPECT_TRUE(RecordBytes(loaded) == RecordBytes(scene));
  for (int k = 1; k <= MaxTaons; ++k) {
    EXPECT_TRUE(SameBits(loaded.PlotY[k], scene.Y[k])) << k;
    EXPECT_TRUE(SameBits(loaded.WNext[k], scene.W[k])) << k;
  }
}

TEST_F(SceneFileTest, WritingReplacesAnExistingFileWhollyAndKeepsItsPermissions) {
  const std::string path = PathOf("scene.tgrv");
  WriteBytes(path, std::string(5000, 'x'));
  ::chmod(path.c_str(), 0600);
  const mode_t previousMask = ::umask(022);
  const IoResult result = WriteSceneFile(path, MakeVariedScene());
  const IoResult fresh = WriteSceneFile(PathOf("new.tgrv"), MakeVariedScene());
  ::umask(previousMask);
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_TRUE(fresh.ok()) << fresh.error;

  EXPECT_TRUE(ReadBytes(path) == RecordBytes(MakeVariedScene()));
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u) << "a private scene stays private";
  ASSERT_EQ(::stat(PathOf("new.tgrv").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u) << "a new file gets the usual mode";
  EXPECT_EQ(Entries(), (std::set<std::string>{"new.tgrv", "scene.tgrv"}));
}

TEST_F(SceneFileTest, WritingThroughALinkReplacesTheLinkedFileAndKeepsTheLink) {
  ::mkdir(PathOf("scenes").c_str(), 0755);
  const std::string target = PathOf("scenes/real.tgrv");
  WriteBytes(target, std::string(3824, 'x'));
  ASSERT_EQ(::symlink("scenes/real.tgrv", PathOf("link.tgrv").c_str()), 0);

  const IoResult result = WriteSceneFile(PathOf("link.tgrv"), MakeVariedScene());
  ASSERT_TRUE(result.ok()) << result.error;

  struct stat status {};
  ASSERT_EQ(::lstat(PathOf("link.tgrv").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_TRUE(ReadBytes(target) == RecordBytes(MakeVariedScene()));
}

TEST_F(SceneFileTest, ShortFileIsRefusedAndTheStateIsUnchanged) {
  const std::string path = PathOf("short.tgrv");
  WriteBytes(path, RecordBytes(MakeVariedScene()).substr(0, 3823));
  Global g;
  g.X[1] = g.XNext[1] = g.PlotX[1] = 9;
  g.Dt = 0.5L;

  const IoResult result = ReadSceneFile(path, g);
  EXPECT_EQ(result.kind, IoResult::Kind::IoError);
  EXPECT_NE(result.error.find("Read beyond end of file"), std::string::npos) << result.error;
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  EXPECT_EQ(g.X[1], 9);
  EXPECT_EQ(g.XNext[1], 9);
  EXPECT_EQ(g.PlotX[1], 9);
  EXPECT_EQ(g.Dt, 0.5L);
}

TEST_F(SceneFileTest, LongerFileLoadsItsFirstRecord) {
  const std::string path = PathOf("long.tgrv");
  const std::string record = RecordBytes(MakeVariedScene());
  WriteBytes(path, record + std::string(3900 - 3824, '\xFF'));
  Global g;
  ASSERT_TRUE(ReadSceneFile(path, g).ok());
  EXPECT_TRUE(RecordBytes(g) == record);
}

TEST_F(SceneFileTest, ReadOnlyFileLoads) {
  const std::string path = PathOf("locked.tgrv");
  WriteBytes(path, RecordBytes(MakeVariedScene()));
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  Global g;
  const IoResult result = ReadSceneFile(path, g);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_TRUE(RecordBytes(g) == RecordBytes(MakeVariedScene()));
}

TEST_F(SceneFileTest, FilesThatCannotBeOpenedLeaveTheStateUnchanged) {
  std::filesystem::create_directory(PathOf("folder.tgrv"));
  std::vector<std::string> paths = {PathOf("missing.tgrv"), PathOf("folder.tgrv")};
  if (::geteuid() != 0) {  // the superuser reads any file
    WriteBytes(PathOf("private.tgrv"), RecordBytes(MakeVariedScene()));
    ::chmod(PathOf("private.tgrv").c_str(), 0);
    paths.push_back(PathOf("private.tgrv"));
  }
  for (const std::string& path : paths) {
    Global g;
    g.Y[5] = 3;
    const IoResult result = ReadSceneFile(path, g);
    EXPECT_EQ(result.kind, IoResult::Kind::CannotOpen) << path;
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_EQ(g.Y[5], 3);
    EXPECT_EQ(g.YNext[5], 0);
  }
}

TEST_F(SceneFileTest, FailedWritesLeaveTheOldFilesAndNoTemporary) {
  WriteBytes(PathOf("file.txt"), "plain text");
  const std::set<std::string> before = Entries();
  struct Case { std::string path; int error; };
  const Case cases[] = {
      {PathOf("no such folder/scene.tgrv"), ENOENT},
      {PathOf("file.txt/scene.tgrv"), ENOTDIR},
  };
  for (const Case& c : cases) {
    const IoResult result = WriteSceneFile(c.path, MakeVariedScene());
    EXPECT_EQ(result.kind, IoResult::Kind::IoError) << c.path;
    EXPECT_NE(result.error.find(c.path), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(std::strerror(c.error)), std::string::npos) << result.error;
  }
  EXPECT_EQ(ReadBytes(PathOf("file.txt")), "plain text");
  EXPECT_EQ(Entries(), before);
}

// A save that runs into the file-size limit reports the failure and keeps the
// old scene intact. The limit is set in a child process so that it cannot
// affect the rest of the test run.
TEST_F(SceneFileTest, WriteStoppedByAFileSizeLimitKeepsTheOldFile) {
  const std::string path = PathOf("scene.tgrv");
  const std::string old = RecordBytes(Global{}) + "old tail";
  WriteBytes(path, old);
  const std::set<std::string> before = Entries();

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const IoResult result = WriteSceneFile(path, MakeVariedScene());
    const bool reported = result.kind == IoResult::Kind::IoError &&
                          result.error.find(std::strerror(EFBIG)) != std::string::npos &&
                          result.error.find(path) != std::string::npos;
    ::_exit(result.ok() ? 2 : reported ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the write was reported as done, 1: the failure was reported wrongly";
  EXPECT_TRUE(ReadBytes(path) == old);
  EXPECT_EQ(Entries(), before);
}

}  // namespace
}  // namespace orb
