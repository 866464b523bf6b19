#include <benchmark/benchmark.h>

#include "figures/SampleScenes.h"
#include "view/Projection.h"

#ifdef ORB_BENCH_WITH_WINDOW
#include <QImage>

#include "render/ImageCanvas.h"
#include "view/TaonRendering.h"
#endif

namespace orb {
namespace {

// The sixty-taon scene in a view turned a little, as a run draws it.
Global TurnedScene() {
  Global g = MakeSixtyTaonScene();
  g.ViewTheta = 0.3L;
  g.ViewPsi = -0.2L;
  g.ViewPhi = 0.7L;
  g.CenterX = 302;
  g.CenterY = 101;
  return g;
}

// One item: the projection half of one taon drawing (view matrix, 60 taons
// rotated and rounded to pixels).
void ProjectSixtyTaons(benchmark::State& state) {
  Global g = TurnedScene();
  for (auto _ : state) {
    ProjectTaons(g);
    benchmark::DoNotOptimize(g.ScreenX);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ProjectSixtyTaons);

#ifdef ORB_BENCH_WITH_WINDOW
// One item: one whole taon drawing into the window's image, as a run makes it
// after every step: projection, clearing what the last drawing lit, squares.
void DrawSixtyTaons(benchmark::State& state) {
  Global g = TurnedScene();
  g.ShowNumbers = static_cast<Flag>(state.range(0));
  QImage image(604, 203, QImage::Format_RGB32);
  image.fill(Qt::black);
  ImageDirt dirt;
  dirt.markBlack();
  const QFont font = CanvasFont(QFont());
  const DrawingArea area{0, 0, 604, 203};
  for (auto _ : state) {
    QImageCanvas canvas(image, dirt, font);
    DrawTaons(g, canvas, area, DisplayMode::Gravoscope);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DrawSixtyTaons)->ArgName("numbers")->Arg(0)->Arg(1);
#endif

}  // namespace
}  // namespace orb
