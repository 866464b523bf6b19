#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include "figures/SampleScenes.h"
#include "session/RunHistory.h"
#include "storage/SceneFile.h"
#include "testkit/SoakRun.h"
#include "ui/MainForm.h"

namespace orb::soak {
namespace {

constexpr double MiB = 1024.0 * 1024.0;

// One item: one step of a long run of the sixty-taon scene on the real main
// window (offscreen, listing off) whose history is bounded by range(0) MiB.
// Reports the resident memory once the window shows the scene, at the end
// of the run and at its peak, the history's own bytes and its spacing: the
// history thinned evenly keeps the run within its bound plus the window's
// own memory. Run it alone (--benchmark_filter=HistoryMemory) for peak
// figures that are the run's.
void HistoryMemory(benchmark::State& state) {
  const std::size_t bound = static_cast<std::size_t>(state.range(0)) << 20;
  QTemporaryDir dir;
  const QString scene = dir.filePath(QStringLiteral("bench.tgrv"));
  const QString start = dir.filePath(QStringLiteral("Start.-tg-"));
  QFile f(start);
  if (!WriteSceneFile(QFile::encodeName(scene).toStdString(), MakeSixtyTaonScene()).ok() ||
      !f.open(QIODevice::WriteOnly)) {
    state.SkipWithError("cannot write the scene");
    return;
  }
  f.write(QFile::encodeName(scene));
  f.close();
  SoakPrompts prompts;
  SoakDialogs dialogs;
  TMainForm form({start, prompts, dialogs, dir.path()});
  form.workspace().SetHistoryBound(bound);
  form.show();
  QElapsedTimer waited;
  waited.start();
  while ((!form.windowHandle() || !form.windowHandle()->isExposed()) && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  const MemoryUse before = CurrentMemoryUse();

  auto* go = form.findChild<QPushButton*>(QStringLiteral("Go"));
  long long steps = 0;
  QObject::connect(&form, &TMainForm::stepCompleted, [&](int) {
    ++steps;
    if (!state.KeepRunning()) go->click();  // Stop
  });
  go->click();  // returns when the run has been stopped
  const MemoryUse after = CurrentMemoryUse();
  state.SetItemsProcessed(steps);
  state.counters["rss_start_MiB"] = static_cast<double>(before.residentBytes) / MiB;
  state.counters["rss_end_MiB"] = static_cast<double>(after.residentBytes) / MiB;
  state.counters["peak_rss_MiB"] = static_cast<double>(after.peakResidentBytes) / MiB;
  state.counters["history_MiB"] = static_cast<double>(form.workspace().History().Bytes()) / MiB;
  state.counters["kept"] = static_cast<double>(form.workspace().History().Entries().size());
  state.counters["spacing"] = static_cast<double>(form.workspace().History().Spacing());
}

// 100,000 steps within a 4 MiB bound, and 1,000,000 within the default 64 MiB.
BENCHMARK(HistoryMemory)->Arg(4)->Iterations(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(HistoryMemory)->Arg(64)->Iterations(1000000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orb::soak
