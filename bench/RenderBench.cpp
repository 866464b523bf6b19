// Pictures and movies without a window. RenderFrame: one picture of the
// sixty-taon scene in a turned view (items: frames). RenderMovie: a run of
// the sixty-taon scene made into an H.264 movie at the default encoder
// settings, a frame after every step, stepping included (items: frames
// written).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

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

void RenderFrame(benchmark::State& state) {
  EnsureGuiApplication();
  const Global g = MakeSixtyTaonScene();
  SceneRenderer renderer(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  const ViewSettings view = TurnedView();
  for (auto _ : state) benchmark::DoNotOptimize(renderer.render(g, view).constBits());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RenderFrame)->Name("RenderFrame/taons:60/size:1280x720")->Args({60, 1280, 720})->Unit(benchmark::kMicrosecond);

void RenderMovie(benchmark::State& state) {
  EnsureGuiApplication();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("orbilume-bench-" + std::to_string(::getpid()) + ".mp4"))
                               .string();
  MovieSettings settings;
  settings.spec = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 30};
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
BENCHMARK(RenderMovie)->Name("RenderMovie/E/size:1280x720")->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderMovie)->Name("RenderMovie/E/size:640x360")->Args({640, 360})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orb
