#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dynamics/LawMath.h"
#include "dynamics/Stepper.h"

namespace orb {
namespace {

// The law's exponentials one thread computes per item.
constexpr int CallsPerItem = 20000;

// One item: CallsPerItem of the law's exponentials. Each of N threads,
// sharing nothing, computes one item and times itself; the time an iteration
// reports is what the N items take at the threads' summed rate. So
// items_per_second over N threads against one thread is the most a step's
// work can gain from N threads on this machine at this moment, whatever it
// does to share that work: a processor runs slower the more of its cores are
// busy, and the cores of a virtual machine may share their host's.
void Ceiling(benchmark::State& state, int threads) {
  for (auto _ : state) {
    std::atomic<int> ready{0};
    std::vector<double> rate(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&, t] {
        ready.fetch_add(1);
        while (ready.load() < threads) {
        }
        const auto start = std::chrono::steady_clock::now();
        long double sum = 0, x = -0.5L - t * 1e-3L;
        for (int i = 0; i < CallsPerItem; ++i) {
          sum += detail::Exp(x);
          x -= 1e-9L;
        }
        benchmark::DoNotOptimize(sum);
        rate[t] = 1 / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      });
    for (auto& w : workers) w.join();
    double summed = 0;
    for (double r : rate) summed += r;
    state.SetIterationTime(threads / summed);
  }
  state.SetItemsProcessed(state.iterations() * threads);
}

bool RegisterCeiling() {
  const int cpus = Stepper().MachineThreads();
  std::set<int> counts = {1, 2, 4, 8, cpus};
  counts.erase(counts.upper_bound(std::max(cpus, 8)), counts.end());
  for (int n : counts)
    benchmark::RegisterBenchmark(("MachineCeiling/threads:" + std::to_string(n)).c_str(), Ceiling, n)->UseManualTime();
  return true;
}

const bool registered = RegisterCeiling();

}  // namespace
}  // namespace orb
