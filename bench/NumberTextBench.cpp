/*
 * Times turning numbers into text and back, counting each number as one item. Two generators build
 * fixed lists of 180 values by recurrence, with no random source, so repeated runs measure the
 * same input. Both formatting benchmarks share one timed loop, and the parsing benchmark reads
 * text the formatter wrote.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "view/NumberText.h"

namespace orb {
namespace {

// What a listing shows: positions and velocities of a running scene, a few
// zeros and whole numbers, and the odd tiny or huge value.
std::vector<Extended> TypicalValues() {
  std::vector<Extended> values;
  Extended x = 0.123456789012345678L;
  for (int i = 0; i < 180; ++i) {
    x = x * 1.6180339887498948482L + 0.7L;
    // Keeps x between about 0.9 and 1000, so the scale factors below set each magnitude: the first
    // x, about 0.8998, is stored as it is, the second, about 2.156, as -0.002156.
    if (x > 1000) x /= 997;
    switch (i % 6) {
      case 0: values.push_back(x); break;
      case 1: values.push_back(-x / 1000); break;
      case 2: values.push_back(x * 1e-4L); break;
      case 3: values.push_back(i % 4 == 0 ? 0.0L : static_cast<Extended>(i - 90)); break;
      case 4: values.push_back(-x * 123.0L); break;
      default: values.push_back(i % 5 == 0 ? x * 1e-9L : x * 1e9L); break;
    }
  }
  return values;
}

// Values outside the range of the exact digit path, which go through printf.
std::vector<Extended> ExtremeValues() {
  std::vector<Extended> values;
  Extended x = 3.14159265358979323846L;
  for (int i = 0; i < 180; ++i) {
    x = x * 1.6180339887498948482L;
    // Holds x between about 1.4 and 10, so the exponents stay near -200 and 300.
    if (x > 10) x /= 7;
    values.push_back(i % 2 == 0 ? x * 1e-200L : -x * 1e300L);
  }
  return values;
}

void RunFormat(benchmark::State& state, const std::vector<Extended>& values) {
  for (auto _ : state) {
    for (const Extended v : values) {
      std::string text = FormatNumber(v, ',');
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_FormatNumberTypical(benchmark::State& state) { RunFormat(state, TypicalValues()); }
BENCHMARK(BM_FormatNumberTypical);

void BM_FormatNumberExtreme(benchmark::State& state) { RunFormat(state, ExtremeValues()); }
BENCHMARK(BM_FormatNumberExtreme);

void BM_ParseNumber(benchmark::State& state) {
  std::vector<std::string> texts;
  // Formatted before the timed loop, with the same ',' that ParseNumber is given, so only parsing
  // is measured.
  for (const Extended v : TypicalValues()) texts.push_back(FormatNumber(v, ','));
  for (auto _ : state) {
    for (const std::string& text : texts) {
      auto value = ParseNumber(text, ',');
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ParseNumber);

}  // namespace
}  // namespace orb
