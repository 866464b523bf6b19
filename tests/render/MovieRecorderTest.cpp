/*
 * Steps the easy square scene while a MovieRecorder follows it, and compares what was recorded
 * with pictures drawn by a separate SceneRenderer. The recorder is opened on the starting state,
 * told of each step in order, and finished with the last state. Numbered PNG pictures must match
 * exactly, while a movie, being lossy, is checked by its frame count and a few sampled pixels.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "render/MovieReader.h"
#include "render/MovieRecorder.h"
#include "testkit/TempFolder.h"

namespace orb {
namespace {

class MovieRecorderTest : public testing::TempFolderTest {
 protected:

  // Records `steps` steps of the easy square, a frame every `every`; keeps
  // the picture of every step as a renderer of the same view draws it.
  void Record(const std::string& target, const MovieSettings& settings, int steps, bool lastState) {
    Global g = MakeEasySquareScene();
    MovieRecorder recorder(settings);
    SceneRenderer reference(settings.format.width, settings.format.height);
    ASSERT_TRUE(recorder.Open(target, g).ok());
    // Entry 0 is the state before any step, so pictures_[s] is the state after s steps; assign
    // also drops the pictures of an earlier case. Each entry is a copy because the same renderer
    // draws the next picture. The view is asked for after Open, which has then seen the scene.
    pictures_.assign(1, reference.render(g, recorder.View()).copy());
    Stepper engine;
    for (int made = 1; made <= steps; ++made) {
      ASSERT_EQ(StepScene(engine, g, {}), StepResult::Ok);
      ASSERT_TRUE(recorder.StepMade(made, g).ok());
      pictures_.push_back(reference.render(g, recorder.View()).copy());
    }
    ASSERT_TRUE(recorder.Finish(steps, g, lastState).ok());
    frames_ = recorder.Frames();
  }

  static QImage ReadPng(const std::string& path) {
    QImage image(QString::fromStdString(path), "PNG");
    // QImage compares unequal when the formats differ, so the loaded picture is brought to the
    // renderer's format.
    return image.convertToFormat(QImage::Format_RGB32);
  }

  std::vector<QImage> pictures_;  // by step
  std::int64_t frames_ = 0;
};

TEST_F(MovieRecorderTest, NumberedPicturesOfEveryKthStepAndOnRequestTheLastState) {
  MovieSettings settings;
  settings.format = {160, 120, 30};
  settings.every = 300;
  settings.view.scale = 90;
  settings.view.showNumbers = true;
  struct Case { bool lastState; std::vector<int> steps; };
  // With every = 300, 1000 steps give frames at 0, 300, 600 and 900. As 1000 is no multiple of
  // 300, asking for the last state adds a fifth.
  for (const Case& c : {Case{false, {0, 300, 600, 900}}, Case{true, {0, 300, 600, 900, 1000}}}) {
    SCOPED_TRACE(c.lastState);
    const std::string folder = PathOf(c.lastState ? "last" : "regular");
    std::filesystem::create_directory(folder);
    Record(folder, settings, 1000, c.lastState);
    EXPECT_EQ(frames_, static_cast<std::int64_t>(c.steps.size()));
    std::set<std::string> names;
    for (std::size_t n = 0; n < c.steps.size(); ++n) {
      names.insert(FrameFileName(static_cast<std::int64_t>(n)));
      // Files are numbered by frame, not by step: frame 3 holds step 900.
      EXPECT_EQ(ReadPng(folder + "/" + FrameFileName(static_cast<std::int64_t>(n))), pictures_[c.steps[n]])
          << "frame " << n;
    }
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) written.insert(entry.path().filename());
    // Comparing whole sets also catches a file too many.
    EXPECT_EQ(written, names);
  }
  EXPECT_EQ(FrameFileName(12345), "frame12345.png");
}

TEST_F(MovieRecorderTest, AMovieHasAFrameForEveryKthStepInTheFittedView) {
  MovieSettings settings;
  settings.format = {128, 96, 24};
  settings.every = 50;
  settings.fit = true;
  settings.view.pointSize = 6;  // squares large enough to keep their colour in 4:2:0
  Record(PathOf("square.mp4"), settings, 420, false);
  // Steps 0, 50, up to 400 make nine frames; step 420 is no multiple of 50 and the last state was
  // not asked for.
  EXPECT_EQ(frames_, 9);
  const test::ReadMovie movie = test::ReadMovieFile(PathOf("square.mp4"));
  ASSERT_TRUE(movie.ok);
  ASSERT_EQ(movie.frames.size(), 9u);
  // Fitted: the square's corners 10 pixels from the top and the bottom
  // (96 - 10 - 2), and as far from the left as from the right.
  const QImage& first = movie.frames[0];
  // The scale is the same both ways, so the corners are 74 pixels apart across (100 - 26) and down
  // (84 - 10).
  for (const QPoint corner : {QPoint(26, 10), QPoint(100, 10), QPoint(26, 84), QPoint(100, 84)})
    EXPECT_GT(qGreen(first.pixel(corner)), 150) << corner.x() << "," << corner.y();
  // The middle of the square holds no taon and stays dark, so a picture that is green all over
  // fails.
  EXPECT_LT(qGreen(first.pixel(64, 48)), 30);
}

TEST_F(MovieRecorderTest, RefusesATargetThatIsNeitherAMovieNorAFolder) {
  MovieRecorder recorder(MovieSettings{});
  const IoResult refused = recorder.Open(PathOf("run.gif"), MakeEasySquareScene());
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.error.find(".mp4 or .webm"), std::string::npos) << refused.error;
  EXPECT_TRUE(Entries().empty());
  // No file a.mp4 exists, so a movie is recognised by its name alone. The folder has no such
  // ending and is recognised because it is there; a name that is neither gives nullopt.
  EXPECT_EQ(MovieRecorder::TargetOf(PathOf("a.mp4")), MovieRecorder::Target::Movie);
  EXPECT_EQ(MovieRecorder::TargetOf(folder_.string()), MovieRecorder::Target::Frames);
  EXPECT_EQ(MovieRecorder::TargetOf(PathOf("nothing")), std::nullopt);
}

}  // namespace
}  // namespace orb
