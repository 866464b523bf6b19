#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QTableView>
#include <QTemporaryDir>
#include <QWindow>

#include "figures/SampleScenes.h"
#include "storage/SceneFile.h"
#include "ui/MainForm.h"
#include "ui/UserPrompts.h"

namespace orb {
namespace {

// Steps before the scene starts again, as the step benchmarks measure it:
// every measurement covers the same stretch of the scene.
constexpr int StepsPerRun = 200;

class CountingPrompts : public UserPrompts {
 public:
  void showError(QWidget*, const QString&) override { ++errors; }
  void showInformation(QWidget*, const QString&) override {}
  bool askYesNo(QWidget*, const QString&) override { return false; }
  SaveChoice askSaveChanges(QWidget*, const QString&) override { return SaveChoice::Discard; }
  int errors = 0;
};

class CancelledDialogs : public SceneFileDialogs {
 public:
  QString chooseSceneToOpen(QWidget*) override { return {}; }
  QString chooseSceneToSave(QWidget*) override { return {}; }
};

Global SceneOf(int taons) { return taons == 4 ? MakeEasySquareScene() : MakeSixtyTaonScene(); }

const char* FormulaButton(Formula f) {
  switch (f) {
    case Formula::E: return "Exponential";
    case Formula::PE: return "PolyExpon";
    default: return "PolyExpSum";
  }
}

// One item: one step of a run on the real main window (offscreen), with its
// drawing, its listing while "Show Listing" is ticked and its message
// processing, under the default (automatic) thread setting as
// StepScene/<formula>/auto runs.
//
// The benchmark makes one long run, as a user does: Go and Stop, with the
// repaint of the controls they switch, lie outside the measured steps. The
// scene starts again every StepsPerRun steps, as the StepScene benchmarks start
// it, by putting the state back as it was read (outside the timing); the
// first stretch only warms up. With history the run keeps its history (a
// snapshot every few steps within the default bound), without it none.
void RunOnTheWindow(benchmark::State& state, Formula formula, bool listing, int taons, bool diagnostics,
                    bool history, QSize size = {}, bool trails = false) {
  QTemporaryDir dir;
  const QString scene = dir.filePath(QStringLiteral("bench.tgrv"));
  if (!WriteSceneFile(QFile::encodeName(scene).toStdString(), SceneOf(taons)).ok()) {
    state.SkipWithError("cannot write the scene");
    return;
  }
  const QString start = dir.filePath(QStringLiteral("Start.-tg-"));
  {
    QFile f(start);
    if (!f.open(QIODevice::WriteOnly)) {
      state.SkipWithError("cannot write the start file");
      return;
    }
    f.write(QFile::encodeName(scene));
  }
  CountingPrompts prompts;
  CancelledDialogs dialogs;
  TMainForm form({start, prompts, dialogs, dir.path()});
  if (!history) form.workspace().SetHistoryBound(0);
  if (size.isValid()) form.resize(size);
  form.show();
  QElapsedTimer waited;
  waited.start();
  while ((!form.windowHandle() || !form.windowHandle()->isExposed()) && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  form.findChild<QRadioButton*>(QString::fromLatin1(FormulaButton(formula)))->setChecked(true);
  form.findChild<QCheckBox*>(QStringLiteral("ShowList"))->setChecked(listing);
  auto* go = form.findChild<QPushButton*>(QStringLiteral("Go"));
  form.findChild<QAction*>(QStringLiteral("Daons1"))->trigger();  // the scene as stored
  // The Diagnostics window open beside the run, as a user watching it has it.
  if (diagnostics) form.findChild<QAction*>(QStringLiteral("Diagnostics1"))->trigger();
  if (trails) form.findChild<QAction*>(QStringLiteral("Trails1"))->trigger();
  form.state().Dt = 0.001L;
  const Global restart = form.state();

  int inStretch = 0;
  long long steps = 0, takenUpAtStart = 0, takenUpAtEnd = 0;
  bool timing = false, stoppedHere = false;
  QObject::connect(&form, &TMainForm::stepCompleted, [&](int) {
    if (++inStretch < StepsPerRun) return;
    inStretch = 0;
    if (timing) steps += StepsPerRun;
    if (!timing) takenUpAtStart = form.workspace().Engine().PassesTakenUp();
    timing = true;
    if (!state.KeepRunning()) {  // the first call starts the timing, the last one ends it
      takenUpAtEnd = form.workspace().Engine().PassesTakenUp();
      stoppedHere = true;
      go->click();  // Stop
      return;
    }
    state.PauseTiming();
    Global& g = form.state();
    g = restart;
    g.Stopped = 0;  // still running
    state.ResumeTiming();
  });
  go->click();  // returns when the run has been stopped
  if (!stoppedHere || prompts.errors != 0) {
    state.SkipWithError("the run stopped with an error");
    while (state.KeepRunning()) {
    }
  }
  state.SetItemsProcessed(steps);
  // The share of steps whose forces were computed during the window's work.
  if (steps > 0) state.counters["ahead"] = static_cast<double>(takenUpAtEnd - takenUpAtStart) / steps;
  state.counters["threads"] = form.workspace().Engine().LastStepThreadCount();
}

void WindowRun(benchmark::State& state, Formula formula) {
  RunOnTheWindow(state, formula, state.range(0) != 0, static_cast<int>(state.range(1)), false, state.range(2) != 0);
}

// The same run on the sixty-taon scene with the listing shown and the run's
// history kept, with the Diagnostics window open (diagnostics:1) and without
// (diagnostics:0).
void WindowRunWatched(benchmark::State& state, Formula formula) {
  RunOnTheWindow(state, formula, true, 60, state.range(0) != 0, true);
}

BENCHMARK_CAPTURE(WindowRun, E, Formula::E)
    ->ArgNames({"listing", "taons", "history"})
    ->Args({1, 60, 1})
    ->Args({1, 60, 0})
    ->Args({0, 60, 1})
    ->Args({0, 60, 0})
    ->Args({1, 4, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowRun, PES, Formula::PES)
    ->ArgNames({"listing", "taons", "history"})
    ->Args({1, 60, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The run on the sixty-taon scene in a window of 1920 x 1080 with the listing
// hidden and no history: what a user watching a big picture runs.
void WindowRunSized(benchmark::State& state, Formula formula, QSize size) {
  RunOnTheWindow(state, formula, state.range(0) != 0, 60, false, false, size);
}

// Named WindowRun/<F>/size:1920x1080/listing:L.
[[maybe_unused]] const bool kSizedRunsRegistered = [] {
  for (const auto& [name, formula] :
       {std::pair{"WindowRun/E/size:1920x1080", Formula::E}, std::pair{"WindowRun/PE/size:1920x1080", Formula::PE},
        std::pair{"WindowRun/PES/size:1920x1080", Formula::PES}})
    benchmark::RegisterBenchmark(name, WindowRunSized, formula, QSize(1920, 1080))
        ->ArgNames({"listing"})
        ->Args({0})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  return true;
}();

// The run on the sixty-taon scene with the listing hidden and no history,
// with View > Trails ticked (trails:1, the default 200 points) or not.
void WindowRunTrails(benchmark::State& state, Formula formula) {
  RunOnTheWindow(state, formula, false, 60, false, false, {}, state.range(0) != 0);
}

// Named WindowRun/E/trails:T.
[[maybe_unused]] const bool kTrailRunsRegistered = [] {
  benchmark::RegisterBenchmark("WindowRun/E", WindowRunTrails, Formula::E)
      ->ArgNames({"trails"})
      ->Args({0})
      ->Args({1})
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  return true;
}();

// Named WindowRun/<F>/diagnostics:D, beside the WindowRun/<F>/listing:1/taons:60 they repeat.
[[maybe_unused]] const bool kWatchedRunsRegistered = [] {
  for (const auto& [name, formula] : {std::pair{"WindowRun/E", Formula::E}, std::pair{"WindowRun/PES", Formula::PES}})
    benchmark::RegisterBenchmark(name, WindowRunWatched, formula)
        ->ArgNames({"diagnostics"})
        ->Args({0})
        ->Args({1})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  return true;
}();

// One item: one repaint of the listing's visible cells with the sixty-taon
// scene's positions, as a run repaints it up to 20 times a second.
void ListingRepaint(benchmark::State& state) {
  QTemporaryDir dir;
  CountingPrompts prompts;
  CancelledDialogs dialogs;
  TMainForm form({dir.filePath(QStringLiteral("Start.-tg-")), prompts, dialogs, dir.path()});
  form.show();
  QElapsedTimer waited;
  waited.start();
  while ((!form.windowHandle() || !form.windowHandle()->isExposed()) && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  form.state() = MakeSixtyTaonScene();
  form.FillListing();
  QWidget* cells = form.findChild<QTableView*>(QStringLiteral("DaonsTable"))->viewport();
  QApplication::processEvents();
  for (auto _ : state) cells->repaint();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ListingRepaint)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orb
