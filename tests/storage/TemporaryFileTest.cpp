// The temporary a save writes: unnamed until it takes the target's place
// where the file system allows, named and locked elsewhere, and removed by
// the next save when its writer died.
#include "storage/TemporaryFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "storage/FileIo.h"
#include "testkit/TempFolder.h"

namespace orb {
namespace {

class TemporaryFileTest : public testing::TempFolderTest {
 protected:
  std::string Folder() const { return folder_.string() + "/"; }
  // Whether the file system of the folder makes unnamed files.
  bool UnnamedFilesWork() const {
    const int fd = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }
  static bool IsTemporary(const std::string& name) {
    return name.starts_with(".orbilume-") && name.ends_with(".tmp");
  }
};

TEST_F(TemporaryFileTest, UnnamedTemporaryHasNoNameUntilItTakesTheTargetsPlace) {
  if (!UnnamedFilesWork()) GTEST_SKIP() << "no O_TMPFILE on the file system of " << folder_;
  const std::string target = PathOf("scene.tgrv");
  WriteBytes(target, "old");
  detail::TemporaryFile temporary(Folder());
  ASSERT_EQ(temporary.Create(true), 0);
  EXPECT_TRUE(temporary.Unnamed());
  EXPECT_EQ(Entries(), std::set<std::string>{"scene.tgrv"}) << "a name while it is written";
  ASSERT_EQ(::write(temporary.Descriptor(), "new", 3), 3);
  ASSERT_EQ(temporary.PutInPlaceOf(target), 0);
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(Entries(), std::set<std::string>{"scene.tgrv"});
}

TEST_F(TemporaryFileTest, NamedTemporaryIsLockedWhileItsWriterLivesAndRemovedWhenGivenUp) {
  {
    detail::TemporaryFile temporary(Folder());
    ASSERT_EQ(temporary.Create(false), 0);
    EXPECT_FALSE(temporary.Unnamed());
    const std::set<std::string> names = Entries();
    ASSERT_EQ(names.size(), 1u);
    const std::string name = *names.begin();
    EXPECT_TRUE(IsTemporary(name)) << name;
    // Another open file cannot take the lock: a clean-up leaves it alone.
    const int other = ::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    detail::RemoveAbandonedTemporaries(Folder());
    EXPECT_EQ(Entries(), names);
  }
  EXPECT_TRUE(Entries().empty()) << "a temporary that was not put in place stays";
}

// What killed saves left (also under the older names of the temporaries)
// goes at the next save into the folder, by either kind of temporary; a
// temporary whose writer lives, anything that is no regular file and other
// names stay, and nothing but regular files is opened.
TEST_F(TemporaryFileTest, NextSaveRemovesAbandonedTemporariesOnly) {
  for (const TemporaryKind kind : {TemporaryKind::UnnamedWherePossible, TemporaryKind::Named}) {
    for (const char* name : {".orbilume-999-0123456789abcdef.tmp", ".orbilume-4242-7-1f2e3d.tmp"})
      WriteBytes(PathOf(name), "left by a killed save");
    WriteBytes(PathOf(".orbilume-live.tmp"), "being written");
    const int live = ::open(PathOf(".orbilume-live.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    ASSERT_EQ(::mkfifo(PathOf(".orbilume-fifo.tmp").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("scene.tgrv", PathOf(".orbilume-link.tmp").c_str()), 0);
    WriteBytes(PathOf("notes.tmp"), "the user's");
    WriteBytes(PathOf(".orbilume-notes.txt"), "the user's");

    const std::string content = "new content";
    ASSERT_TRUE(WriteFileAtomically(PathOf("scene.tgrv"), content.data(), content.size(), {.temporary = kind}).ok());
    EXPECT_EQ(Entries(), (std::set<std::string>{".orbilume-fifo.tmp", ".orbilume-link.tmp", ".orbilume-live.tmp",
                                                 ".orbilume-notes.txt", "notes.tmp", "scene.tgrv"}));
    EXPECT_EQ(ReadBytes(PathOf(".orbilume-live.tmp")), "being written");
    ::close(live);
    for (const std::string& name : Entries()) std::filesystem::remove(PathOf(name));
  }
}

}  // namespace
}  // namespace orb
