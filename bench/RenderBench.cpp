// Pictures and movies without a window. RenderFrame: one picture of the
// sixty-taon scene in a turned view (items: frames). RenderMovie: a run of
// the sixty-taon scene made into an H.264 movie at the default encoder
// settings, a frame after every step, stepping included (items: frames
// written).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "render/HeadlessGui.h"
#include "render/MovieRecorder.h"
#include "render/SceneRenderer.h"

namespace orb {
namespace {

ViewSettings TurnedView() {
  ViewSettings view;
  view.theta = 0.3L;
  view.psi = -0.2L;
  view.phi = 0.7L;
  return view;
}

void RenderFrame(benchmark::State& state, int width, int height) {
  EnsureGuiApplication();
  const Global g = MakeSixtyTaonScene();
  SceneRenderer renderer(width, height);
  const ViewSettings view = TurnedView();
  for (auto _ : state) benchmark::DoNotOptimize(renderer.render(g, view).constBits());
  state.SetItemsProcessed(state.iterations());
}

void RenderMovie(benchmark::State& state, int width, int height) {
  EnsureGuiApplication();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("orbilume-bench-" + std::to_string(::getpid()) + ".mp4"))
                               .string();
  MovieSettings settings;
  settings.format = {width, height, 30};
  settings.view = TurnedView();
  constexpr int kFrames = 300;
  std::int64_t frames = 0;
  for (auto _ : state) {
    Global g = MakeSixtyTaonScene();
    Stepper engine;
    MovieRecorder recorder(settings);
    if (!recorder.Open(path, g).ok()) state.SkipWithError("cannot open the movie");
    for (int made = 1; made < kFrames; ++made) {
      StepScene(engine, g, {});
      recorder.StepMade(made, g);
    }
    if (!recorder.Finish(kFrames - 1, g, false).ok()) state.SkipWithError("cannot finish the movie");
    frames += recorder.Frames();
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(frames);
}
// Registered by name, so that the names carry the sizes in words.
const bool kRegistered = [] {
  benchmark::RegisterBenchmark("RenderFrame/taons:60/size:1280x720", RenderFrame, 1280, 720)
      ->Unit(benchmark::kMicrosecond);
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{640, 360}})
    benchmark::RegisterBenchmark(
        ("RenderMovie/E/size:" + std::to_string(width) + "x" + std::to_string(height)).c_str(), RenderMovie, width,
        height)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  return true;
}();

}  // namespace
}  // namespace orb
