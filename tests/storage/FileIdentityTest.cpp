#include "storage/FileIdentity.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "storage/FileIo.h"
#include "testkit/TempFolder.h"

namespace orb {
namespace {

class FileIdentityTest : public testing::TempFolderTest {
 protected:
  // Sets the file's modification time back to what `status` holds.
  void RestoreTime(const std::string& path, const struct stat& status) {
    const timespec times[2] = {status.st_atim, status.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
};

// The identity tells a file apart from any change another program may make:
// other bytes of the same size (even with the old time put back), another
// size, a new time alone, removal.
TEST_F(FileIdentityTest, ChangesOfContentSizeOrTimeShow) {
  const std::string path = PathOf("scene.tgrv");
  const std::string content(3824, 'a');
  FileIdentity written;
  ASSERT_TRUE(WriteFileAtomically(path, content.data(), content.size(), {.written = &written}).ok());
  const FileIdentity seen = IdentifyFile(path);
  EXPECT_EQ(seen, written) << "a write reports what it left";
  EXPECT_EQ(seen.state, FileIdentity::State::Regular);
  EXPECT_EQ(seen.size, 3824u);
  EXPECT_TRUE(IdentifiesContent(seen, content.data(), content.size()));
  EXPECT_FALSE(IdentifiesContent(seen, content.data(), content.size() - 1));
  struct stat original {};
  ASSERT_EQ(::stat(path.c_str(), &original), 0);

  std::string sameSize = content;
  sameSize[1000] = 'b';
  WriteBytes(path, sameSize);
  RestoreTime(path, original);
  EXPECT_NE(IdentifyFile(path), seen) << "other bytes, same size and time";
  EXPECT_FALSE(IdentifiesContent(IdentifyFile(path), content.data(), content.size()));

  WriteBytes(path, content);
  RestoreTime(path, original);
  EXPECT_EQ(IdentifyFile(path), seen) << "the same bytes and time again";

  const timespec later[2] = {original.st_atim, {original.st_mtim.tv_sec + 5, original.st_mtim.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
  EXPECT_NE(IdentifyFile(path), seen) << "a new time alone";

  WriteBytes(path, content + "x");
  EXPECT_NE(IdentifyFile(path).size, seen.size);

  std::filesystem::remove(path);
  EXPECT_EQ(IdentifyFile(path).state, FileIdentity::State::Missing);
  std::filesystem::create_directory(path);
  EXPECT_EQ(IdentifyFile(path).state, FileIdentity::State::Unreadable);
}

}  // namespace
}  // namespace orb
