#include <benchmark/benchmark.h>

#include "figures/SampleScenes.h"
#include "storage/SceneRecord.h"

namespace orb {
namespace {

// One item: the sixty-taon scene packed into its record and unpacked again.
void PackUnpack(benchmark::State& state) {
  Global g = MakeSixtyTaonScene();
  for (auto _ : state) {
    SceneRecord record = PackScene(g);
    benchmark::DoNotOptimize(record);
    UnpackScene(record, g);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PackUnpack);

}  // namespace
}  // namespace orb
