#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <sstream>

#include "DiagnosticsRecorder.h"
#include "SceneRun.h"
#include "TerminalProgress.h"
#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "session/StopCondition.h"
#include "session/TwinRun.h"

namespace tgrv {
namespace {

constexpr std::int64_t kSteps = 10000;

orb::LawSettings SettingsWith(orb::Formula formula) {
  orb::LawSettings s;
  s.formula = formula;
  return s;
}

// Items are steps: "tgrv run" on the sixty-taon scene, through the loop and
// the progress observer the command uses when standard error is no terminal.
// Rates are per wall-clock second, since the step may share its work among
// threads.
void ToolRun(benchmark::State& state, orb::Formula formula) {
  const orb::Global start = orb::MakeSixtyTaonScene();
  const orb::LawSettings settings = SettingsWith(formula);
  std::ostringstream unused;
  orb::Stepper engine;
  for (auto _ : state) {
    state.PauseTiming();
    orb::Global g = start;
    state.ResumeTiming();
    TerminalProgress progress(unused, false);
    const RunOutcome outcome = RunSceneSteps(engine, g, settings, kSteps, {&progress});
    if (outcome.Faulted()) {
      state.SkipWithError("a step faulted");
      break;
    }
    benchmark::DoNotOptimize(g.X);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

// "tgrv run --until CONDITION" with a condition that never holds: the steps
// and the condition's figure after each.
void ToolRunUntil(benchmark::State& state, orb::Formula formula, const char* condition) {
  const orb::Global start = orb::MakeSixtyTaonScene();
  const orb::LawSettings settings = SettingsWith(formula);
  std::ostringstream unused;
  orb::Stepper engine;
  for (auto _ : state) {
    state.PauseTiming();
    orb::Global g = start;
    state.ResumeTiming();
    TerminalProgress progress(unused, false);
    orb::StopWatch watch(*orb::ParseStopCondition(condition).condition, settings);
    watch.Start(g);
    const RunOutcome outcome = RunSceneSteps(engine, g, settings, kSteps, {&progress}, &watch);
    if (outcome.Faulted() || outcome.event) {
      state.SkipWithError("a step faulted or the condition held");
      break;
    }
    benchmark::DoNotOptimize(g.X);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

// "tgrv diverge": two scenes a step, in lockstep, a row every 100 steps.
void Diverge(benchmark::State& state, orb::Formula formula) {
  const orb::Global start = orb::MakeSixtyTaonScene();
  const orb::LawSettings settings = SettingsWith(formula);
  orb::Stepper engineA, engineB;
  for (auto _ : state) {
    state.PauseTiming();
    orb::Global a = start, b = start;
    b.X[20] = nextafterl(b.X[20], 1);
    state.ResumeTiming();
    const orb::TwinRunOutcome outcome =
        orb::RunTwins(engineA, a, engineB, b, settings, kSteps, 100, [](const orb::TwinDivergence& d) {
          benchmark::DoNotOptimize(d.maxUlp);
          return true;
        });
    if (outcome.faultedScene != 0) {
      state.SkipWithError("a step faulted");
      break;
    }
    benchmark::DoNotOptimize(a.X);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

// "tgrv run --diagnostics - --every N" with N the argument: the steps and the
// scene figures of every N-th, written to memory.
void ToolRunRecording(benchmark::State& state, orb::Formula formula) {
  const orb::Global start = orb::MakeSixtyTaonScene();
  const orb::LawSettings settings = SettingsWith(formula);
  std::ostringstream unused;
  orb::Stepper engine;
  for (auto _ : state) {
    state.PauseTiming();
    orb::Global g = start;
    std::ostringstream rows;
    state.ResumeTiming();
    TerminalProgress progress(unused, false);
    DiagnosticsRecorder recorder(rows, settings, state.range(0));
    recorder.Start(g);
    const RunOutcome outcome = RunSceneSteps(engine, g, settings, kSteps, {&progress, &recorder});
    recorder.Finish(outcome.stepsDone, g);
    if (outcome.Faulted()) {
      state.SkipWithError("a step faulted");
      break;
    }
    benchmark::DoNotOptimize(rows.str());
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

// The same steps called on the core directly, for comparison.
void ToolRunBareStep(benchmark::State& state, orb::Formula formula) {
  const orb::Global start = orb::MakeSixtyTaonScene();
  const orb::LawSettings settings = SettingsWith(formula);
  orb::Stepper engine;
  for (auto _ : state) {
    state.PauseTiming();
    orb::Global g = start;
    state.ResumeTiming();
    for (std::int64_t i = 0; i < kSteps; ++i) {
      if (orb::StepScene(engine, g, settings) != orb::StepResult::Ok) {
        state.SkipWithError("a step faulted");
        break;
      }
    }
    benchmark::DoNotOptimize(g.X);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

BENCHMARK_CAPTURE(ToolRun, E, orb::Formula::E)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ToolRunBareStep, E, orb::Formula::E)->Unit(benchmark::kMillisecond)->UseRealTime();
// Named as runs of ToolRun/E, with which they compare.
[[maybe_unused]] const auto* const kUntilClosest =
    benchmark::RegisterBenchmark("ToolRun/E/until:closest", ToolRunUntil, orb::Formula::E, "closest < 1e-30")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
[[maybe_unused]] const auto* const kUntilDrift =
    benchmark::RegisterBenchmark("ToolRun/E/until:drift", ToolRunUntil, orb::Formula::E, "drift > 1e30")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
BENCHMARK_CAPTURE(Diverge, E, orb::Formula::E)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ToolRunRecording, E, orb::Formula::E)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ToolRun, PE, orb::Formula::PE)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ToolRunBareStep, PE, orb::Formula::PE)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ToolRun, PES, orb::Formula::PES)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ToolRunBareStep, PES, orb::Formula::PES)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tgrv
