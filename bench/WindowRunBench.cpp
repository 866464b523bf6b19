#include <benchmark/benchmark.h>

#include <string>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWindow>

#include "dynamics/StepScene.h"
#include "dynamics/StepThreads.h"
#include "figures/SampleScenes.h"
#include "storage/SceneFile.h"
#include "ui/MainForm.h"
#include "ui/UserPrompts.h"

namespace orb {
namespace {

// Steps of one run before the scene is read again, as the step benchmarks
// measure it: every measurement covers the same stretch of the scene.
constexpr int StepsPerRun = 200;

class CountingPrompts : public UserPrompts {
 public:
  void showError(QWidget*, const QString&) override { ++errors; }
  void showInformation(QWidget*, const QString&) override {}
  bool askYesNo(QWidget*, const QString&) override { return false; }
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
// processing; the step shares its work among `threads` threads (0: the default).
void RunOnWindow(benchmark::State& state, Formula formula, int threads) {
  SetStepThreads(threads);
  const bool listing = state.range(0) != 0;
  const int taons = static_cast<int>(state.range(1));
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
  form.show();
  QElapsedTimer waited;
  waited.start();
  while ((!form.windowHandle() || !form.windowHandle()->isExposed()) && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  form.findChild<QRadioButton*>(QString::fromLatin1(FormulaButton(formula)))->setChecked(true);
  form.findChild<QCheckBox*>(QStringLiteral("ShowList"))->setChecked(listing);
  auto* go = form.findChild<QPushButton*>(QStringLiteral("Go"));
  auto* reload = form.findChild<QAction*>(QStringLiteral("Daons1"));

  int inRun = 0;
  QObject::connect(&form, &TMainForm::stepCompleted, [&](int) {
    if (++inRun == StepsPerRun) go->click();  // Stop
  });
  long long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    reload->trigger();  // the scene as stored, the counter running on
    form.state().Dt = 0.001L;
    inRun = 0;
    state.ResumeTiming();
    go->click();  // returns when the run has been stopped
    steps += inRun;
    if (prompts.errors != 0 || inRun != StepsPerRun) {
      state.SkipWithError("the run stopped with an error");
      break;
    }
  }
  state.SetItemsProcessed(steps);
  SetStepThreads(0);
}

// The same steps without the window: StepScene alone.
void RunBare(benchmark::State& state, Formula formula, int threads) {
  SetStepThreads(threads);
  const Global start = SceneOf(static_cast<int>(state.range(0)));
  LawSettings s;
  s.formula = formula;
  Global g = start;
  long long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g = start;
    state.ResumeTiming();
    for (int i = 0; i < StepsPerRun; ++i) {
      if (StepScene(g, s) != StepResult::Ok) {
        state.SkipWithError("the scene diverged");
        return;
      }
    }
    steps += StepsPerRun;
  }
  state.SetItemsProcessed(steps);
  SetStepThreads(0);
}

void WindowRun(benchmark::State& state, Formula formula) { RunOnWindow(state, formula, 0); }
void WindowRunBare(benchmark::State& state, Formula formula) { RunBare(state, formula, 0); }
// On one thread the step is the same for both, so the difference is the window's own work.
void WindowRunOneThread(benchmark::State& state, Formula formula) { RunOnWindow(state, formula, 1); }
void WindowRunBareOneThread(benchmark::State& state, Formula formula) { RunBare(state, formula, 1); }

BENCHMARK_CAPTURE(WindowRun, E, Formula::E)
    ->ArgNames({"listing", "taons"})
    ->Args({1, 60})
    ->Args({0, 60})
    ->Args({1, 4})
    ->Args({0, 4})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowRun, PES, Formula::PES)
    ->ArgNames({"listing", "taons"})
    ->Args({1, 60})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowRunBare, E, Formula::E)
    ->ArgNames({"taons"})
    ->Arg(60)
    ->Arg(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowRunBare, PES, Formula::PES)
    ->ArgNames({"taons"})
    ->Arg(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowRunOneThread, E, Formula::E)
    ->ArgNames({"listing", "taons"})
    ->Args({1, 60})
    ->Args({0, 60})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowRunBareOneThread, E, Formula::E)
    ->ArgNames({"taons"})
    ->Arg(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orb
