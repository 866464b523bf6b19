#include <benchmark/benchmark.h>

#include "testkit/SoakRun.h"

namespace orb::soak {
namespace {

constexpr double MiB = 1024.0 * 1024.0;

// One item: one round of the soak session of the window test (runs with view
// changes and listing switches, the editor, Save As, Save and a reload), on
// the real main window, offscreen, under the default thread setting. Reports
// the steps per wall-clock second of the whole session and the peak resident
// memory once the window shows the scene and after the last round. The peak
// is the process's own: run this benchmark alone (--benchmark_filter=Soak)
// for figures that are the session's.
void SoakSession(benchmark::State& state) {
  SoakRun run;  // its window's engine has the default thread setting
  const MemoryUse start = CurrentMemoryUse();
  int round = 0;
  for (auto _ : state) run.playRound(round++);
  const MemoryUse end = CurrentMemoryUse();
  if (!run.problems().empty()) state.SkipWithError(run.problems().front().c_str());
  state.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(run.totalSteps()), benchmark::Counter::kIsRate);
  state.counters["peak_rss_start_MiB"] = static_cast<double>(start.peakResidentBytes) / MiB;
  state.counters["peak_rss_end_MiB"] = static_cast<double>(end.peakResidentBytes) / MiB;
}

// As many rounds as the soak test plays.
BENCHMARK(SoakSession)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orb::soak
