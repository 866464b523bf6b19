/*
 * Writes short movies with MovieFile into a temporary folder and reads them back through
 * ReadMovieFile. The calls go Open, AddFrame for each picture, then Finish, and the folder's
 * entries are checked around them, because a movie may appear under its name only at Finish. The
 * other tests leave that path early: no Finish, no frames, or an Open that is refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>

#include "render/MovieFile.h"
#include "render/MovieReader.h"
#include "testkit/TempFolder.h"

namespace orb {
namespace {

class MovieFileTest : public testing::TempFolderTest {
 protected:
  // Frame n: black with a 16 x 16 lime block whose left edge moves 4 pixels a frame.
  static QImage Frame(int n, int width = 96, int height = 64) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    // The block must stay inside the image: at width 96 its right edge 24 + 4n allows n up to 18,
    // and the tests go to 11, columns 52 to 67.
    for (int y = 24; y < 40; ++y)
      for (int x = 8 + 4 * n; x < 24 + 4 * n; ++x) image.setPixel(x, y, 0xFF00FF00u);
    return image;
  }
  static IoResult Add(MovieFile& movie, const QImage& frame) {
    // The row length in bytes goes along with the pixels, since QImage may pad its rows.
    return movie.AddFrame(frame.constBits(), frame.bytesPerLine());
  }
};

// Each kind of movie reads back in a player's library with its codec, size,
// rate and every frame, each showing the block where it was drawn.
TEST_F(MovieFileTest, MoviesReadBackWithTheirCodecSizeRateAndFrames) {
  struct Case { const char* name; const char* container; const char* codec; };
  for (const Case c : {Case{"run.mp4", "mov,mp4,m4a,3gp,3g2,mj2", "h264"}, Case{"run.WEBM", "matroska,webm", "vp9"}}) {
    SCOPED_TRACE(c.name);
    MovieFile movie;
    ASSERT_TRUE(movie.Open(PathOf(c.name), {96, 64, 25}).ok());
    for (int n = 0; n < 12; ++n) ASSERT_TRUE(Add(movie, Frame(n)).ok());
    EXPECT_EQ(Entries().count(c.name), 0u) << "the movie appears only when finished";
    // In the second round run.mp4 is already there, so the count goes from 1 to 2. A temporary
    // listed here and renamed by Finish would leave the count unchanged and fail the check.
    const std::size_t before = Entries().size();
    ASSERT_TRUE(movie.Finish().ok());
    EXPECT_EQ(Entries().count(c.name), 1u);
    EXPECT_EQ(Entries().size(), before + 1) << "no temporary is left";

    const test::ReadMovie read = test::ReadMovieFile(PathOf(c.name));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.container, c.container);
    // Only the start of the decoder's name is compared, so a variant such as h264_cuvid still
    // counts as h264.
    EXPECT_EQ(read.codec.substr(0, std::string(c.codec).size()), c.codec);
    EXPECT_EQ(read.width, 96);
    EXPECT_EQ(read.height, 64);
    EXPECT_NEAR(read.framesPerSecond, 25, 1e-9);
    ASSERT_EQ(read.frames.size(), 12u);
    for (int n = 0; n < 12; ++n) {
      SCOPED_TRACE(n);
      // Frame n's block covers columns 8 + 4n to 23 + 4n, so 16 + 4n is in its middle and 40 + 4n
      // well to its right; for n = 11 these are 60 and 84. The limits below are loose because the
      // codecs are lossy.
      const QRgb inside = read.frames[n].pixel(16 + 4 * n, 32), outside = read.frames[n].pixel(40 + 4 * n, 32);
      EXPECT_GT(qGreen(inside), 200);
      EXPECT_LT(qRed(inside), 60);
      EXPECT_LT(qGreen(outside), 30);
    }
  }
}

// Until Finish, and for ever when it is not reached, an older file of the
// name stays whole and no temporary is left behind.
TEST_F(MovieFileTest, AnUnfinishedMovieLeavesTheOldFileAndNoTemporary) {
  WriteBytes(PathOf("old.mp4"), "the old movie");
  {
    // The movie is destroyed at the end of this block without Finish, which has to discard the
    // five frames.
    MovieFile movie;
    ASSERT_TRUE(movie.Open(PathOf("old.mp4"), {96, 64, 30}).ok());
    for (int n = 0; n < 5; ++n) ASSERT_TRUE(Add(movie, Frame(n)).ok());
  }
  EXPECT_EQ(ReadBytes(PathOf("old.mp4")), "the old movie");
  EXPECT_EQ(Entries(), std::set<std::string>{"old.mp4"});

  MovieFile empty;
  ASSERT_TRUE(empty.Open(PathOf("old.mp4"), {96, 64, 30}).ok());
  const IoResult refused = empty.Finish();
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.error.find("at least one frame"), std::string::npos) << refused.error;
  EXPECT_EQ(ReadBytes(PathOf("old.mp4")), "the old movie");
}

TEST_F(MovieFileTest, RefusesWhatNoMovieCanBeBeforeMakingAnything) {
  struct Case { std::string path; MovieFile::Format format; const char* reason; };
  // Each row is wrong in one way only, so the reason found is the one meant: 8 x 8 is even, for
  // example, but too small.
  const Case cases[] = {
      {PathOf("odd.mp4"), {95, 64, 30}, "even"},
      {PathOf("small.webm"), {8, 8, 30}, "16 to 8192"},
      {PathOf("fast.mp4"), {96, 64, 1000}, "frames per second"},
      {PathOf("run.avi"), {96, 64, 30}, ".mp4"},
      {PathOf("missing/run.mp4"), {96, 64, 30}, "missing/run.mp4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    MovieFile movie;
    const IoResult opened = movie.Open(c.path, c.format);
    EXPECT_FALSE(opened.ok());
    EXPECT_NE(opened.error.find(c.reason), std::string::npos) << opened.error;
    // After a refused Open the object must still take a frame and answer with an error.
    EXPECT_FALSE(Add(movie, Frame(0)).ok());
  }
  EXPECT_TRUE(Entries().empty());

  // The name ends in .mp4 but leads to a device, which must be refused and flagged as special.
  // This comes after the check for an empty folder, since the link is itself an entry.
  std::filesystem::create_symlink("/dev/null", PathOf("device.mp4"));
  MovieFile device;
  const IoResult special = device.Open(PathOf("device.mp4"), {96, 64, 30});
  EXPECT_FALSE(special.ok());
  EXPECT_TRUE(special.special);
}

}  // namespace
}  // namespace orb
