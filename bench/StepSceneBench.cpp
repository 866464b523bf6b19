#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "testkit/LiteralLaw.h"

namespace orb {
namespace {

using StepFunction = StepResult (*)(Stepper&, Global&, const LawSettings&);

// The written law on the calling thread, beside the program's step.
StepResult LiteralStep(Stepper&, Global& g, const LawSettings& s) { return literal::StepScene(g, s); }

// Steps measured from one start before the scene starts again: every
// benchmark measures the same steps however many it makes (the scene spreads
// out as it runs, and far pairs cost less under "PES").
constexpr int StepsPerRun = 200;

// One item: one step of the sixty-taon scene. Every step must succeed and
// leave finite values; a scene that diverges is reported, not measured.
void RunSteps(benchmark::State& state, StepFunction step, Formula formula, int threads) {
  Stepper engine;
  engine.SetThreads(threads);
  const Global start = MakeSixtyTaonScene();
  Global g = start;
  LawSettings s;
  s.formula = formula;
  long long steps = 0;
  int inRun = 0;
  for (auto _ : state) {
    if (inRun == StepsPerRun) {
      state.PauseTiming();
      g = start;
      inRun = 0;
      state.ResumeTiming();
    }
    if (step(engine, g, s) != StepResult::Ok) {
      state.SkipWithError(("the scene diverged at step " + std::to_string(inRun + 1)).c_str());
      break;
    }
    ++inRun;
    ++steps;
    benchmark::ClobberMemory();
  }
  for (int k = 1; k <= MaxTaons; ++k)
    if (!std::isfinite(g.X[k]) || !std::isfinite(g.Y[k]) || !std::isfinite(g.Z[k])) {
      state.SkipWithError("non-finite position after the measured steps");
      break;
    }
  // The written law runs on the calling thread alone.
  state.counters["threads"] = step == &StepScene ? engine.LastStepThreadCount() : 1;
  state.SetItemsProcessed(steps);
}

// As many threads as a step may use by default: one per core.
const int AllThreads = Stepper().Threads();

// Every rate is steps per wall-clock second (real time), since the step may
// share its work among threads.
//
// The program's step as a run makes it, under the default thread setting (one
// per core, of which a step wakes as many as its pairs are worth): the rates
// the window runs (WindowRun/<formula>, same setting) are compared with.
BENCHMARK_CAPTURE(RunSteps, E, &StepScene, Formula::E, 0)->Name("StepScene/E")->UseRealTime();
BENCHMARK_CAPTURE(RunSteps, PE, &StepScene, Formula::PE, 0)->Name("StepScene/PE")->UseRealTime();
BENCHMARK_CAPTURE(RunSteps, PES, &StepScene, Formula::PES, 0)->Name("StepScene/PES")->UseRealTime();

// The law written term by term, on one thread, against the program's step on
// one thread.
BENCHMARK_CAPTURE(RunSteps, LiteralE, &LiteralStep, Formula::E, 1)->Name("StepSceneLiteral/E")->UseRealTime();
BENCHMARK_CAPTURE(RunSteps, LiteralPE, &LiteralStep, Formula::PE, 1)
    ->Name("StepSceneLiteral/PE")
    ->UseRealTime();
BENCHMARK_CAPTURE(RunSteps, LiteralPES, &LiteralStep, Formula::PES, 1)
    ->Name("StepSceneLiteral/PES")
    ->UseRealTime();
BENCHMARK_CAPTURE(RunSteps, E1, &StepScene, Formula::E, 1)->Name("StepScene/E/threads:1")->UseRealTime();
BENCHMARK_CAPTURE(RunSteps, PE1, &StepScene, Formula::PE, 1)->Name("StepScene/PE/threads:1")->UseRealTime();

// "PES" shared among 1, 2 and all threads.
BENCHMARK_CAPTURE(RunSteps, PES1, &StepScene, Formula::PES, 1)->Name("StepScene/PES/threads:1")->UseRealTime();
BENCHMARK_CAPTURE(RunSteps, PES2, &StepScene, Formula::PES, 2)->Name("StepScene/PES/threads:2")->UseRealTime();
BENCHMARK_CAPTURE(RunSteps, PESAll, &StepScene, Formula::PES, AllThreads)
    ->Name("StepScene/PES/threads:" + std::to_string(AllThreads))
    ->UseRealTime();

}  // namespace
}  // namespace orb
