#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "BusyProcesses.h"
#include "baseline/BaselineStep.h"
#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "testkit/LiteralLaw.h"

namespace orb {
namespace {

// Steps measured from one start before the scene starts again: every
// benchmark measures the same steps however many it makes (the scene spreads
// out as it runs, and far pairs cost less under "PES").
constexpr int StepsPerRun = 200;

// Which step a benchmark makes.
enum class StepKind { Engine, Baseline, Literal };

struct StepCase {
  StepKind kind = StepKind::Engine;
  Formula formula = Formula::E;
  int threads = 0;  // the engine's setting: 0 automatic
  int load = 0;     // busy processes beside it
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// One item: one step of the sixty-taon scene. Every step must succeed and
// leave finite values; a scene that diverges is reported, not measured.
// Counters: threads, the mean thread count of the steps; cpu_per_step, the
// process's processor time per step (all its threads; the busy processes are
// other processes); changes, how often the automatic setting changed its
// count.
void RunSteps(benchmark::State& state, StepCase c) {
  // The machine is busy before the engine is made, as when a run starts
  // beside a build.
  const bench::BusyProcesses busy(c.load);
  Stepper engine;
  engine.SetThreads(c.threads);
  baseline::Engine oldEngine;
  const Global start = MakeSixtyTaonScene();
  Global g = start;
  LawSettings s;
  s.formula = c.formula;
  long long steps = 0, threadSum = 0;
  int inRun = 0;
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    if (inRun == StepsPerRun) {
      state.PauseTiming();
      g = start;
      inRun = 0;
      state.ResumeTiming();
    }
    StepResult result = StepResult::Ok;
    switch (c.kind) {
      case StepKind::Engine: result = StepScene(engine, g, s); break;
      case StepKind::Baseline: result = baseline::StepScene(oldEngine, g, s); break;
      case StepKind::Literal: result = literal::StepScene(g, s); break;
    }
    if (result != StepResult::Ok) {
      state.SkipWithError(("the scene diverged at step " + std::to_string(inRun + 1)).c_str());
      break;
    }
    threadSum += c.kind == StepKind::Engine ? engine.LastStepThreadCount() : 1;
    ++inRun;
    ++steps;
    benchmark::ClobberMemory();
  }
  const double cpu = ProcessCpuSeconds() - cpuBefore;
  for (int k = 1; k <= MaxTaons; ++k)
    if (!std::isfinite(g.X[k]) || !std::isfinite(g.Y[k]) || !std::isfinite(g.Z[k])) {
      state.SkipWithError("non-finite position after the measured steps");
      break;
    }
  if (steps == 0) return;
  state.counters["threads"] = static_cast<double>(threadSum) / static_cast<double>(steps);
  state.counters["cpu_per_step"] = cpu / static_cast<double>(steps);
  state.counters["changes"] = static_cast<double>(engine.Figures().threadChanges);
  state.SetItemsProcessed(steps);
}

const char* FormulaName(Formula f) { return f == Formula::E ? "E" : f == Formula::PE ? "PE" : "PES"; }

void Register(const std::string& name, StepCase c) {
  // Rates are steps per wall-clock second: a step shares its work among
  // threads.
  benchmark::RegisterBenchmark(name.c_str(), RunSteps, c)->UseRealTime();
}

// The thread counts measured: 1, 2, 4, 8 and every processor the machine
// gives this process; the loads: half of those processors and all of them.
bool RegisterAll() {
  const int cpus = Stepper().MachineThreads();
  std::set<int> counts = {1, 2, 4, 8, cpus};
  counts.erase(counts.upper_bound(std::max(cpus, 8)), counts.end());
  const int loads[] = {cpus / 2, cpus};
  for (Formula f : {Formula::E, Formula::PE, Formula::PES}) {
    const std::string base = std::string("StepScene/") + FormulaName(f);
    for (int n : counts) Register(base + "/threads:" + std::to_string(n), {StepKind::Engine, f, n, 0});
    Register(base + "/auto", {StepKind::Engine, f, 0, 0});
    for (int load : loads) {
      if (load < 1) continue;
      const std::string suffix = "/load:" + std::to_string(load);
      Register(base + "/auto" + suffix, {StepKind::Engine, f, 0, load});
      for (int n : counts) Register(base + "/threads:" + std::to_string(n) + suffix, {StepKind::Engine, f, n, load});
    }
    Register(std::string("StepSceneBaseline/") + FormulaName(f), {StepKind::Baseline, f, 1, 0});
    Register(std::string("StepSceneLiteral/") + FormulaName(f), {StepKind::Literal, f, 1, 0});
  }
  return true;
}

const bool registered = RegisterAll();

}  // namespace
}  // namespace orb
