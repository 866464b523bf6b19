/*
 * Checks that a scene survives the trip through a file on disk, and that a load either takes a
 * whole record or leaves the Global as it was. Expected bytes come from PackScene, so only the
 * file handling is tested here, not the layout. The failure tests first put marks in a Global,
 * then look for the same marks and for the path in the error text.
 */
#include "storage/SceneFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "model/ExtendedBits.h"
#include "testkit/SceneFixtures.h"
#include "testkit/TempFolder.h"

namespace orb {
namespace {

using testing::MakeVariedScene;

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
  // The record holds neither PlotY nor WNext; loading fills them from Y and W, so equal records
  // say nothing about them.
  for (int k = 1; k <= MaxTaons; ++k) {
    EXPECT_TRUE(SameBits(loaded.PlotY[k], scene.Y[k])) << k;
    EXPECT_TRUE(SameBits(loaded.WNext[k], scene.W[k])) << k;
  }
}

TEST_F(SceneFileTest, ShortFileIsRefusedAndTheStateIsUnchanged) {
  const std::string path = PathOf("short.tgrv");
  // One byte less than the 3824 of a record.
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
  // The 76 bytes after the record must not matter.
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
    // Unlike the short file, which opens and then fails as IoError.
    EXPECT_EQ(result.kind, IoResult::Kind::CannotOpen) << path;
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_EQ(g.Y[5], 3);
    EXPECT_EQ(g.YNext[5], 0);
  }
}

}  // namespace
}  // namespace orb
