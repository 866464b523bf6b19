#include "storage/FileIo.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "testkit/TempFolder.h"

namespace orb {
namespace {

// Bytes of every value, long enough to need more than one write.
std::string Content(std::size_t size) {
  std::string bytes(size, '\0');
  // Since 7 is odd, 256 successive indexes give 256 different bytes: index 0 gives 3, index 36
  // gives 255 and index 37 wraps from 262 to 6.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

const std::string kContent = Content(3824);

IoResult Write(const std::string& path, const std::string& bytes) {
  return WriteFileAtomically(path, bytes.data(), bytes.size());
}

class FileIoTest : public testing::TempFolderTest {};

// With either kind of temporary, as file systems with and without unnamed
// files take them.
TEST_F(FileIoTest, WritingReplacesAnExistingFileWhollyAndKeepsItsPermissions) {
  for (const TemporaryKind kind : {TemporaryKind::UnnamedWherePossible, TemporaryKind::Named}) {
    const std::string path = PathOf("scene.tgrv");
    // Longer than the 3824 bytes written next, so old bytes would remain at the end if the file
    // were overwritten in place and not cut.
    WriteBytes(path, std::string(5000, 'x'));
    ::chmod(path.c_str(), 0600);
    // A fixed mask makes the mode of a new file predictable: 0666 without 022 is 0644. The mask
    // belongs to the whole process, so it is put back before the ASSERTs, which could leave the
    // test early.
    const mode_t previousMask = ::umask(022);
    const IoResult result = WriteFileAtomically(path, kContent.data(), kContent.size(), {.temporary = kind});
    const IoResult fresh = WriteFileAtomically(PathOf("new.tgrv"), kContent.data(), kContent.size(), {.temporary = kind});
    ::umask(previousMask);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_TRUE(fresh.ok()) << fresh.error;

    // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
    EXPECT_TRUE(ReadBytes(path) == kContent);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "a private file stays private";
    ASSERT_EQ(::stat(PathOf("new.tgrv").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u) << "a new file gets the usual mode";
    EXPECT_EQ(Entries(), (std::set<std::string>{"new.tgrv", "scene.tgrv"}));
    // The next round must create this file anew to test the mode of a new file again.
    std::filesystem::remove(PathOf("new.tgrv"));
  }
}

TEST_F(FileIoTest, WritingThroughALinkReplacesTheLinkedFileAndKeepsTheLink) {
  ::mkdir(PathOf("scenes").c_str(), 0755);
  const std::string target = PathOf("scenes/real.tgrv");
  WriteBytes(target, std::string(3824, 'x'));
  // The link's target is relative and so counts from the link's own folder; a writer that resolved
  // it from the working directory would miss the file.
  ASSERT_EQ(::symlink("scenes/real.tgrv", PathOf("link.tgrv").c_str()), 0);

  const IoResult result = Write(PathOf("link.tgrv"), kContent);
  ASSERT_TRUE(result.ok()) << result.error;

  struct stat status {};
  // lstat describes the link; stat would follow it and could not tell whether the link had been
  // replaced by a file.
  ASSERT_EQ(::lstat(PathOf("link.tgrv").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_TRUE(ReadBytes(target) == kContent);
}

TEST_F(FileIoTest, FailedWritesLeaveTheOldFilesAndNoTemporary) {
  WriteBytes(PathOf("file.txt"), "plain text");
  const std::set<std::string> before = Entries();
  struct Case { std::string path; int error; };
  const Case cases[] = {
      {PathOf("no such folder/scene.tgrv"), ENOENT},
      {PathOf("file.txt/scene.tgrv"), ENOTDIR},
  };
  for (const Case& c : cases) {
    const IoResult result = Write(c.path, kContent);
    EXPECT_EQ(result.kind, IoResult::Kind::IoError) << c.path;
    // The message must name the path the caller gave, not that of some temporary.
    EXPECT_NE(result.error.find(c.path), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(std::strerror(c.error)), std::string::npos) << result.error;
  }
  EXPECT_EQ(ReadBytes(PathOf("file.txt")), "plain text");
  EXPECT_EQ(Entries(), before);
}

// Content written in pieces appears only whole and only at Commit: until
// then, and for good when the writer ends without it, the old file stays
// and no temporary is left. A target that is no regular file is refused at
// Open and by CheckWriteTarget alike, marked as special.
TEST_F(FileIoTest, PiecewiseWritesReplaceTheFileOnlyAtCommit) {
  const std::string path = PathOf("figures.csv");
  WriteBytes(path, "old");
  for (const TemporaryKind kind : {TemporaryKind::UnnamedWherePossible, TemporaryKind::Named}) {
    {
      AtomicFileWriter abandoned;
      ASSERT_TRUE(abandoned.Open(path, kind).ok());
      ASSERT_TRUE(abandoned.Append(kContent.data(), kContent.size()).ok());
      EXPECT_EQ(ReadBytes(path), "old");
    }
    EXPECT_EQ(Entries(), std::set<std::string>{"figures.csv"});
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(path, kind).ok());
    for (std::size_t at = 0; at < kContent.size(); at += 1000)
      ASSERT_TRUE(writer.Append(kContent.data() + at, std::min<std::size_t>(1000, kContent.size() - at)).ok());
    EXPECT_EQ(ReadBytes(path), "old");
    ASSERT_TRUE(writer.Commit().ok());
    EXPECT_TRUE(ReadBytes(path) == kContent);
    EXPECT_EQ(Entries(), std::set<std::string>{"figures.csv"});
    WriteBytes(path, "old");
  }
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  AtomicFileWriter refused;
  const IoResult opened = refused.Open(PathOf("fifo"));
  EXPECT_FALSE(opened.ok());
  EXPECT_TRUE(opened.special);
  EXPECT_FALSE(refused.Append("x", 1).ok());
  EXPECT_FALSE(refused.Commit().ok());
  const IoResult checked = CheckWriteTarget(PathOf("fifo"));
  EXPECT_TRUE(checked.special && checked.error == opened.error) << checked.error;
  EXPECT_TRUE(CheckWriteTarget(path).ok());
  EXPECT_FALSE(CheckWriteTarget(PathOf("no such folder/x")).special);
  EXPECT_EQ(Entries(), (std::set<std::string>{"figures.csv", "fifo"}));
}

// A save that runs into the file-size limit reports the failure and keeps the
// old file intact. The limit is set in a child process so that it cannot
// affect the rest of the test run. Either kind of temporary is tried.
TEST_F(FileIoTest, WriteStoppedByAFileSizeLimitKeepsTheOldFile) {
  const std::string path = PathOf("scene.tgrv");
  // The old file has 3832 bytes, 8 more than the new content, so both a partial overwrite and a
  // cut would change it.
  const std::string old = std::string(3824, '\0') + "old tail";
  WriteBytes(path, old);
  const std::set<std::string> before = Entries();

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must leave through _exit on every path; otherwise it would carry on as a second copy
  // of the test run.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The limit is below the 3824 bytes to be written, so the write cannot finish. With SIGXFSZ
    // ignored it fails with EFBIG; by default the signal would end the child.
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    for (const TemporaryKind kind : {TemporaryKind::UnnamedWherePossible, TemporaryKind::Named}) {
      const IoResult result = WriteFileAtomically(path, kContent.data(), kContent.size(), {.temporary = kind});
      const bool reported = result.kind == IoResult::Kind::IoError &&
                            result.error.find(std::strerror(EFBIG)) != std::string::npos &&
                            result.error.find(path) != std::string::npos;
      if (!reported) ::_exit(result.ok() ? 2 : 1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the write was reported as done, 1: the failure was reported wrongly";
  EXPECT_TRUE(ReadBytes(path) == old);
  EXPECT_EQ(Entries(), before);
}

TEST_F(FileIoTest, ReadGivesTheFirstLimitBytesOfAFileOfAnySize) {
  const std::string big = Content(200000);  // more than one read's buffer
  WriteBytes(PathOf("big"), big);
  WriteBytes(PathOf("empty"), "");
  struct Case { const char* name; std::size_t limit; std::string bytes; };
  // A limit of 0 is a successful read of nothing, and a limit beyond the end of the file is no
  // error.
  const Case cases[] = {
      {"big", std::numeric_limits<std::size_t>::max(), big},
      {"big", 70000, big.substr(0, 70000)},
      {"big", 0, ""},
      {"empty", 3824, ""},
  };
  for (const Case& c : cases) {
    // The old text shows that a successful read replaces the string instead of appending to it,
    // even when it reads no bytes.
    std::string bytes = "before";
    const IoResult result = ReadFileBytes(PathOf(c.name), c.limit, bytes);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(bytes == c.bytes) << c.name << " up to " << c.limit << ": " << bytes.size() << " bytes";
  }
}

// A folder or a FIFO given as a file is refused at once: reading a FIFO with
// no writer would otherwise wait for ever. The read runs in a child process
// under an alarm, so that a read that waits fails the test instead of
// hanging the run.
TEST_F(FileIoTest, ReadRefusesFoldersAndFifosWithoutWaiting) {
  std::filesystem::create_directory(PathOf("folder"));
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  struct Case { const char* name; const char* reason; };
  const Case cases[] = {{"folder", std::strerror(EISDIR)}, {"fifo", "not a regular file"}};
  for (const Case& c : cases) {
    const std::string path = PathOf(c.name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // If the read blocks, SIGALRM ends the child after ten seconds, and the parent sees an end by
    // signal instead of an exit.
    if (child == 0) {
      ::alarm(10);
      std::string bytes = "before";
      const IoResult result = ReadFileBytes(path, std::numeric_limits<std::size_t>::max(), bytes);
      // A refused read must also leave the caller's string untouched, hence the comparison with
      // "before".
      const bool refused = result.kind == IoResult::Kind::CannotOpen && bytes == "before" &&
                           result.error.find(path) != std::string::npos &&
                           result.error.find(c.reason) != std::string::npos;
      ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << c.name << ": the read waited until signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << ": not refused as CannotOpen naming the path and the reason";
  }
}

}  // namespace
}  // namespace orb
