/*
 * Runs the render command on scene files in a temporary folder and compares what it writes with
 * pictures made here from the same scene. The expected side loads the scene over the defaults,
 * advances it with StepScene and draws it with SceneRenderer, so a difference in a single pixel
 * fails. Most tests call the command inside the test process and look at its status, messages and
 * files. The last one starts the real executable, because it has to be killed halfway.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include <QImage>

#include "ToolFixture.h"
#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "render/MovieReader.h"
#include "render/MovieRecorder.h"
#include "render/SceneRenderer.h"
#include "storage/SceneFile.h"

namespace tgrv {
namespace {

using testing::ToolResult;

class RenderTest : public testing::ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    scene_ = PathOf("in.tgrv");
    // A failed assertion in SetUp keeps the test body from running, so no test starts without its
    // scene.
    ASSERT_TRUE(orb::WriteSceneFile(scene_, orb::MakeSixtyTaonScene()).ok());
  }

  // The arguments start with the scene's path; the word "render" belongs only to the executable's
  // command line.
  static ToolResult Render(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    ToolIo io{out, err, false};
    ToolResult result;
    result.status = RenderCommand(args, io);
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  // The scene file as the tool holds it once read.
  orb::Global Loaded() const {
    orb::Global g;
    // The defaults go in before the file is read, so that what the file holds replaces them.
    orb::ApplyStartDefaults(g);
    g.SpiralMode = 0;
    orb::ApplyFinalDefaults(g);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(orb::ReadSceneFile(scene_, g).ok());
    return g;
  }

  static QImage ReadPng(const std::string& path) {
    // QImage's comparison takes images of different formats as unequal, so the format is fixed
    // here. A missing or unreadable file gives a null image, which then fails the comparison.
    return QImage(QString::fromStdString(path), "PNG").convertToFormat(QImage::Format_RGB32);
  }

  std::string scene_;
};

// One picture for --steps 0, the headless renderer's in the view the options name.
TEST_F(RenderTest, APictureIsTheRenderersPictureInTheViewTheOptionsName) {
  struct Case {
    std::vector<std::string> options;
    int width, height;
    orb::ViewSettings view;
  };
  // These are the values of the second case's options and must change together with them. The
  // fractions 0.25 and -12.5 are exact in binary, so the parsed text can match them to the last
  // bit.
  orb::ViewSettings turned;
  turned.theta = 0.25L, turned.psi = -1, turned.phi = 3;
  turned.scale = 75, turned.panX = -12.5L, turned.panY = 30;
  turned.showNumbers = true, turned.pointSize = 3, turned.mode = orb::DisplayMode::Taoscope;
  // The first case gives no options and so pins the defaults: 1280 by 720 and an untouched
  // ViewSettings.
  const Case cases[] = {
      {{}, 1280, 720, {}},
      {{"--size", "333x222", "--angles", "0.25,-1,3", "--zoom", "75", "--pan", "-12.5,30", "--numbers",
        "--point-size", "3", "--mode", "taoscope"},
       333, 222, turned},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {scene_, "--steps", "0", "-o", PathOf("out.png")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolResult result = Render(args);
    ASSERT_EQ(result.status, 0) << result.err;
    orb::SceneRenderer renderer(c.width, c.height);
    EXPECT_EQ(ReadPng(PathOf("out.png")), renderer.render(Loaded(), c.view));
  }
}

// Numbered pictures of steps 0, K, 2K, ...: each the renderer's picture of
// the state after that many steps.
TEST_F(RenderTest, NumberedPicturesAreTheStatesOfEveryKthStep) {
  ASSERT_TRUE(std::filesystem::create_directory(PathOf("frames")));
  const ToolResult result = Render({scene_, "--steps", "7", "--every", "3", "--size", "200x150", "--zoom", "60",
                                    "-o", PathOf("frames")});
  ASSERT_EQ(result.status, 0) << result.err;
  orb::Global g = Loaded();
  orb::Stepper engine;
  orb::SceneRenderer renderer(200, 150);
  orb::ViewSettings view;
  view.scale = 60;
  // Here made counts steps and frame counts pictures: steps 0, 3 and 6 become pictures 0, 1 and 2.
  for (int made = 0, frame = 0; made <= 7; ++made) {
    if (made > 0) ASSERT_EQ(orb::StepScene(engine, g, {}), orb::StepResult::Ok);
    if (made % 3 != 0) continue;
    EXPECT_EQ(ReadPng(PathOf("frames/" + orb::FrameFileName(frame++))), renderer.render(g, view)) << made;
  }
  // Step 7 is no multiple of 3 and gets no picture of its own, although the run goes that far.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(PathOf("frames")), {}), 3);
}

// A fault ends the movie with the last good state, says so and exits 1.
TEST_F(RenderTest, AFaultEndsTheMovieAtTheLastGoodStep) {
  orb::Global pair = orb::MakeEasySquareScene();  // taons 1 and 2 meet after step 4
  pair.A1 = 0;
  pair.Dt = 0.5L;
  pair.TaonPresent[3] = pair.TaonPresent[4] = 0;
  // Each changed coordinate and velocity is set in its Next twin too, so that the two agree. At
  // 0.25 towards each other and a Dt of 0.5, the gap of 1 shrinks by 0.25 a step: 0.75, 0.5, 0.25,
  // then 0 after step 4, so step 5 meets a distance of zero.
  pair.X[1] = pair.XNext[1] = 0;
  pair.X[2] = pair.XNext[2] = 1;
  pair.Y[2] = pair.YNext[2] = pair.Y[1];
  pair.Z[2] = pair.ZNext[2] = pair.Z[1];
  pair.U[1] = pair.UNext[1] = 0.25L;
  pair.U[2] = pair.UNext[2] = -0.25L;
  ASSERT_TRUE(orb::WriteSceneFile(PathOf("pair.tgrv"), pair).ok());
  const ToolResult result =
      Render({PathOf("pair.tgrv"), "--steps", "10", "--every", "3", "--size", "64x48", "-o", PathOf("pair.mp4")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("step 5 of 10 failed with a floating-point fault"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(PathOf("pair.mp4") + " ends with the state after step 4 (3 pictures)"), std::string::npos)
      << result.err;
  // The exit status is 1, yet the movie must be finished and readable.
  const orb::test::ReadMovie movie = orb::test::ReadMovieFile(PathOf("pair.mp4"));
  ASSERT_TRUE(movie.ok);
  EXPECT_EQ(movie.frames.size(), 3u);  // steps 0, 3 and 4
}

TEST_F(RenderTest, RefusesWhatItCannotMakeBeforeAnyWork) {
  WriteBytes(PathOf("old.mp4"), "old");
  // Some rows are refused only for their kind of output: 5 steps do not fit one PNG, and a width
  // of 641 fails for a movie while a picture 333 wide is made above.
  const std::vector<std::vector<std::string>> cases = {
      {"--steps", "5", "-o", PathOf("one.png")},
      {"--steps", "5", "-o", PathOf("run.gif")},
      {"--steps", "5", "-o", PathOf("missing/")},
      {"--size", "641x480", "-o", PathOf("old.mp4")},
      {"--size", "640", "-o", PathOf("old.mp4")},
      {"--fps", "0", "-o", PathOf("old.mp4")},
      {"--angles", "1,2", "-o", PathOf("old.mp4")},
      {"--zoom", "nan", "-o", PathOf("old.mp4")},
      {"--point-size", "7", "-o", PathOf("old.mp4")},
      {"--trails", "1", "-o", PathOf("old.mp4")},
      {"--every", "0", "-o", PathOf("old.mp4")},
  };
  for (const auto& options : cases) {
    std::vector<std::string> args = {scene_};
    args.insert(args.end(), options.begin(), options.end());
    const ToolResult result = Render(args);
    EXPECT_EQ(result.status, kExitUsage) << options[0] << " " << options[1];
    EXPECT_NE(result.err.find("Try 'tgrv render --help'"), std::string::npos) << result.err;
  }
  // One look after all the cases is enough: a file or folder left by any of them would show here.
  EXPECT_EQ(Entries(), (std::set<std::string>{"in.tgrv", "old.mp4"}));
  EXPECT_EQ(ReadBytes(PathOf("old.mp4")), "old");
}

// A render killed in the middle leaves the older movie whole and nothing else.
TEST_F(RenderTest, AKilledRenderLeavesTheOldMovie) {
  WriteBytes(PathOf("run.mp4"), "the old movie");
  // Named strings, because posix_spawn takes pointers to non-const characters that must stay valid
  // for the call. The huge step count keeps the render busy well past the wait below.
  std::string executable = TGRV_EXECUTABLE, command = "render", steps = "--steps", many = "100000000",
              output = "-o", target = PathOf("run.mp4");
  char* argv[] = {executable.data(), command.data(), scene_.data(), steps.data(), many.data(),
                  output.data(), target.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, TGRV_EXECUTABLE, nullptr, nullptr, argv, environ), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  ::kill(pid, SIGKILL);
  int status = 0;
  // Waiting for the child makes sure it is gone before the folder is looked at. SIGKILL cannot be
  // caught, so the process had no chance to tidy up.
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the render ended before it was killed";
  EXPECT_EQ(ReadBytes(PathOf("run.mp4")), "the old movie");
  EXPECT_EQ(Entries(), (std::set<std::string>{"in.tgrv", "run.mp4"}));
}

}  // namespace
}  // namespace tgrv
