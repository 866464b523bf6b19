#include <benchmark/benchmark.h>

#include <vector>

#include "diagnostics/SceneDiagnostics.h"
#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"

namespace orb {
namespace {

// The states the step benchmarks pass through: the sixty-taon scene and its
// first 199 steps under the formula (they start the scene again every 200
// steps), so that both measure the same stretch of the scene.
std::vector<Global> StatesOfARun(const LawSettings& s) {
  Stepper engine;
  std::vector<Global> states{MakeSixtyTaonScene()};
  while (states.size() < 200) {
    Global next = states.back();
    if (StepScene(engine, next, s) != StepResult::Ok) break;
    states.push_back(next);
  }
  return states;
}

// One item: the figures of one state, on the calling thread. Compare
// items_per_second with StepScene/<F>/threads:1, one step on one thread.
void Diagnose(benchmark::State& state, Formula formula) {
  LawSettings s;
  s.formula = formula;
  const std::vector<Global> states = StatesOfARun(s);
  if (states.size() < 200) {
    state.SkipWithError("the scene diverged before 200 steps");
    return;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const SceneDiagnostics d = DiagnoseScene(states[next], s);
    benchmark::DoNotOptimize(d.total);
    next = next + 1 == states.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(Diagnose, E, Formula::E)->Name("Diagnostics/E")->UseRealTime();
BENCHMARK_CAPTURE(Diagnose, PE, Formula::PE)->Name("Diagnostics/PE")->UseRealTime();
BENCHMARK_CAPTURE(Diagnose, PES, Formula::PES)->Name("Diagnostics/PES")->UseRealTime();

}  // namespace
}  // namespace orb
