// What a write may replace: a regular file or a missing name, directly or
// through symbolic links; everything else is refused before anything is
// opened, and nothing in the folder changes.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

#include "storage/FileIo.h"
#include "testkit/TempFolder.h"

namespace orb {
namespace {

const std::string kContent(3824, '\x5A');

// Every entry under the folder as lstat sees it: kind, inode, size,
// modification time, and where a link points.
using Snapshot = std::map<std::string, std::tuple<mode_t, ino_t, off_t, long long, std::string>>;

class WriteTargetTest : public testing::TempFolderTest {
 public:
  // For the tables of cases, which make their files through the fixture.
  using TempFolderTest::PathOf;
  using TempFolderTest::WriteBytes;

  Snapshot Take() const {
    Snapshot snapshot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      struct stat status {};
      EXPECT_EQ(::lstat(entry.path().c_str(), &status), 0);
      std::string pointsTo;
      if (S_ISLNK(status.st_mode)) pointsTo = std::filesystem::read_symlink(entry.path()).string();
      snapshot[entry.path().string()] = {status.st_mode, status.st_ino, status.st_size,
                                         status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec, pointsTo};
    }
    return snapshot;
  }

  // A null-like character device (1,3) in the folder; skips the test where
  // device nodes cannot be made (not the superuser, or a container that
  // forbids them).
  std::string MakeDevice(const std::string& name) {
    const std::string path = PathOf(name);
    if (::geteuid() != 0) return {};
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return {};
    return path;
  }

  std::string MakeFifo(const std::string& name) {
    const std::string path = PathOf(name);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  // A socket bound to a name in the folder; the descriptor stays open for
  // the test.
  std::string MakeSocket(const std::string& name) {
    const std::string path = PathOf(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(path.size(), sizeof address.sun_path);
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_GE(socket_, 0);
    EXPECT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    return path;
  }

  std::string Link(const std::string& name, const std::string& to) {
    const std::string path = PathOf(name);
    EXPECT_EQ(::symlink(to.c_str(), path.c_str()), 0) << name;
    return path;
  }


 protected:
  void TearDown() override {
    if (socket_ >= 0) ::close(socket_);
    TempFolderTest::TearDown();
  }

 private:
  int socket_ = -1;
};

struct RefusedCase {
  const char* name;
  // Makes what the write meets; returns the path to write, "" to skip.
  std::function<std::string(WriteTargetTest&)> make;
  const char* verb;    // "Cannot write" or "Cannot create"
  std::string reason;  // the end of the message
  bool fifo;           // a FIFO at the end of the way: a reader watches it
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedWrite : public WriteTargetTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedWrite, NamesTheFileAndTheReasonAndChangesNothing) {
  const RefusedCase& c = GetParam();
  const std::string path = c.make(*this);
  if (path.empty()) GTEST_SKIP() << "device nodes cannot be made here";
  // A reader on the FIFO: a write that opened it would not block, and what
  // it wrote would show here.
  int reader = -1;
  if (c.fifo) reader = ::open(PathOf("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  const Snapshot before = Take();

  const IoResult result = WriteFileAtomically(path, kContent.data(), kContent.size());
  EXPECT_EQ(result.kind, IoResult::Kind::IoError);
  std::string shown = path;
  if (const std::size_t nul = shown.find('\0'); nul != std::string::npos) shown.replace(nul, 1, "\\0");
  const std::string message = std::string(c.verb) + " '" + shown + "': ";
  EXPECT_EQ(result.error.rfind(message, 0), 0u) << result.error;
  EXPECT_TRUE(result.error.ends_with(c.reason)) << result.error << "\nwanted the reason: " << c.reason;
  EXPECT_EQ(Take(), before) << "something on disk changed";
  if (reader >= 0) {
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the FIFO was opened and written";
    ::close(reader);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedWrite,
    ::testing::Values(
        RefusedCase{"Device", [](WriteTargetTest& t) { return t.MakeDevice("null"); }, "Cannot write",
                    "a device, not a regular file", false},
        RefusedCase{"Fifo", [](WriteTargetTest& t) { return t.MakeFifo("fifo"); }, "Cannot write", "a FIFO, not a regular file",
                    true},
        RefusedCase{"Socket", [](WriteTargetTest& t) { return t.MakeSocket("socket"); }, "Cannot write",
                    "a socket, not a regular file", false},
        RefusedCase{"Folder",
                    [](WriteTargetTest& t) {
                      std::filesystem::create_directory(t.PathOf("folder.tgrv"));
                      return t.PathOf("folder.tgrv");
                    },
                    "Cannot write", std::strerror(EISDIR), false},
        RefusedCase{"LinkToDevice",
                    [](WriteTargetTest& t) {
                      const std::string device = t.MakeDevice("zero");
                      return device.empty() ? device : t.Link("start", device);
                    },
                    "Cannot write", "zero': a device, not a regular file", false},
        RefusedCase{"LinkToFifo",
                    [](WriteTargetTest& t) {
                      t.MakeFifo("fifo");
                      return t.Link("scene.tgrv", "fifo");
                    },
                    "Cannot write", "fifo': a FIFO, not a regular file", true},
        RefusedCase{"LinkLoop",
                    [](WriteTargetTest& t) {
                      t.Link("b", "a");
                      return t.Link("a", "b");
                    },
                    "Cannot write", std::strerror(ELOOP), false},
        RefusedCase{"LinkToItself", [](WriteTargetTest& t) { return t.Link("self", "self"); }, "Cannot write",
                    std::strerror(ELOOP), false},
        RefusedCase{"DanglingLinkIntoAMissingFolder", [](WriteTargetTest& t) { return t.Link("gone.tgrv", "gone/x.tgrv"); },
                    "Cannot create", "gone/x.tgrv': " + std::string(std::strerror(ENOENT)), false},
        RefusedCase{"AFileOnTheWay",
                    [](WriteTargetTest& t) {
                      t.WriteBytes(t.PathOf("plain"), "a file, not a folder");
                      return t.PathOf("plain/x.tgrv");
                    },
                    "Cannot write", std::strerror(ENOTDIR), false},
        // The system would take the path up to the NUL, the existing file "a".
        RefusedCase{"NulInThePath",
                    [](WriteTargetTest& t) {
                      t.WriteBytes(t.PathOf("a"), "another file");
                      return t.PathOf("a") + std::string(1, '\0') + "b.tgrv";
                    },
                    "Cannot write", "the path holds a NUL byte", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A link stays a link; the regular file it leads to, or the missing name in
// an existing folder, gets the content, through any number of links.
TEST_F(WriteTargetTest, LinksAreFollowedToARegularFileOrAMissingNameInAFolder) {
  std::filesystem::create_directory(PathOf("scenes"));
  WriteBytes(PathOf("scenes/real.tgrv"), "old");
  struct Case { const char* link; std::string to; const char* reached; };
  const Case cases[] = {
      {"new.tgrv", "scenes/new.tgrv", "scenes/new.tgrv"},
      {"chain.tgrv", "middle.tgrv", "scenes/real.tgrv"},
      {"absolute.tgrv", PathOf("scenes/absolute-target.tgrv"), "scenes/absolute-target.tgrv"},
  };
  Link("middle.tgrv", "scenes/real.tgrv");
  for (const Case& c : cases) {
    const std::string link = Link(c.link, c.to);
    const IoResult result = WriteFileAtomically(link, kContent.data(), kContent.size());
    ASSERT_TRUE(result.ok()) << c.link << ": " << result.error;
    struct stat status {};
    ASSERT_EQ(::lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << c.link;
    EXPECT_TRUE(ReadBytes(PathOf(c.reached)) == kContent) << c.link;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf("middle.tgrv")));
}

// Reading tells a name that bears no file from one that cannot be read, and
// a path with a NUL byte is never shortened into another file's name.
TEST_F(WriteTargetTest, ReadTellsAMissingFileFromOneThatCannotBeRead) {
  WriteBytes(PathOf("a"), "another file");
  WriteBytes(PathOf("plain"), "a file, not a folder");
  std::filesystem::create_directory(PathOf("folder"));
  MakeFifo("fifo");
  Link("dangling", "nowhere");
  Link("loop", "loop");
  struct Case { std::string path; bool missing; std::string reason; };
  const Case cases[] = {
      {PathOf("none"), true, std::strerror(ENOENT)},
      {PathOf("dangling"), true, std::strerror(ENOENT)},
      {PathOf("plain/x"), true, std::strerror(ENOTDIR)},
      {PathOf("a") + std::string(1, '\0') + "b", true, "the path holds a NUL byte"},
      {PathOf("folder"), false, std::strerror(EISDIR)},
      {PathOf("fifo"), false, "not a regular file"},
      {PathOf("loop"), false, std::strerror(ELOOP)},
  };
  for (const Case& c : cases) {
    std::string bytes = "before";
    const IoResult result = ReadFileBytes(c.path, 100, bytes);
    EXPECT_EQ(result.kind, IoResult::Kind::CannotOpen) << c.reason;
    EXPECT_EQ(result.missing, c.missing) << c.reason;
    EXPECT_TRUE(result.error.ends_with(c.reason)) << result.error;
    EXPECT_EQ(bytes, "before");
  }
}

}  // namespace
}  // namespace orb
