// Time stamps of the passes of a step on several threads, for finding where
// a pass spends its time. Not part of any build: hooks.patch adds the calls
// to src/dynamics (see bench/README.md, "Tracing a pass"), and the process
// prints, when it ends, the medians over its last 8000 passes, in
// microseconds from the caller's hand-over (WorkerTeam::Start).
#pragma once

#include <x86intrin.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace trace {

// One pass's stamps (processor time-stamp counter). bwait[60..62] hold the
// caller's stamps after preparing the pass, before planning it and after.
struct Pass {
  // Each array is indexed by its own number: arrive and count by thread (at most 16), chunk by
  // chunk (at most 160), bwait, bsum and bend by block. Blocks must stay at 60 or fewer, since
  // bwait[60..62] carry the caller's stamps.
  std::uint64_t enter, start, awaited, exit, arrive[16], chunk[160], bwait[64], bsum[64], bend[64], count[16];
  int chunks, blocks, threads;
};

// The trailing () zeroes the ring, so a stamp of 0 means "not taken", which ~Dumper tests for. The
// ring is not deleted, so it can still be read while static objects are destroyed.
inline Pass* Ring() {
  static Pass* ring = new Pass[8192]();
  return ring;
}
// Pass 8193 reuses slot 1. Since 8192 divides 2^32, the slots also run on evenly when the pass
// number wraps.
inline Pass& at(std::uint32_t pass) { return Ring()[pass % 8192]; }
inline std::uint64_t now() { return __rdtsc(); }

struct Dumper {
  std::uint32_t last = 0;  // the last pass stamped

  // Takes a copy, so sorting leaves the caller's samples in order. With an even count it gives the
  // upper middle value: {1, 2, 3, 4} gives 3.
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }

  ~Dumper() {
    // Measures the counter's rate against the steady clock: 300,000,000 ticks over 100,000,000 ns
    // would give 3 ticks per ns.
    const std::uint64_t t0 = now();
    const auto c0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double ticksPerNs =
        double(now() - t0) / std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - c0).count();
    // Converts before subtracting, so a stamp taken before `from` gives a negative time instead of
    // wrapping round. At 3 ticks per ns, 4500 ticks are 1.5 us.
    const auto us = [&](std::uint64_t t, std::uint64_t from) { return (double(t) - double(from)) / ticksPerNs / 1000; };
    // With last = 10000 the loop reads slots of passes 2000 to 10000, 8001 in all, which the ring
    // of 8192 still holds.
    const std::uint32_t first = last > 8000 ? last - 8000 : 1;
    std::vector<double> arrMed, arrMax, lastChunk, lowSum, lowEnd, lastEnd, lastCount, awaited, exitv, serial, prep, plan,
        planned, toStart;
    std::vector<std::vector<double>> blockTaken(64), blockSum(64), blockEnd(64), chunkEnd(160);
    int blocks = 0, chunks = 0;
    // Each pass is read with its successor, because the serial time between passes ends at the
    // next pass's start.
    for (std::uint32_t p = first; p + 1 <= last; ++p) {
      const Pass& a = at(p);
      const Pass& b = at(p + 1);
      if (a.threads < 2 || a.start == 0 || b.start == 0) continue;
      std::vector<double> arr;
      for (int w = 1; w < a.threads; ++w)
        if (a.arrive[w]) arr.push_back(us(a.arrive[w], a.start));
      if (arr.empty()) continue;
      std::sort(arr.begin(), arr.end());
      arrMed.push_back(arr[arr.size() / 2]);
      arrMax.push_back(arr.back());
      std::uint64_t lc = 0, lb = 0, lcount = 0;
      for (int c = 0; c < a.chunks; ++c) {
        lc = std::max(lc, a.chunk[c]);
        chunkEnd[c].push_back(us(a.chunk[c], a.start));
      }
      for (int k = 0; k < a.blocks; ++k) {
        lb = std::max(lb, a.bend[k]);
        blockTaken[k].push_back(us(a.bwait[k], a.start));
        blockSum[k].push_back(us(a.bsum[k], a.start));
        blockEnd[k].push_back(us(a.bend[k], a.start));
      }
      for (int w = 0; w < a.threads; ++w) lcount = std::max(lcount, a.count[w]);
      blocks = a.blocks;
      chunks = a.chunks;
      lastChunk.push_back(us(lc, a.start));
      lastEnd.push_back(us(lb, a.start));
      lowSum.push_back(us(a.bsum[a.blocks - 1], a.start));
      lowEnd.push_back(us(a.bend[a.blocks - 1], a.start));
      lastCount.push_back(us(lcount, a.start));
      awaited.push_back(us(a.awaited, a.start));
      exitv.push_back(us(a.exit, a.start));
      serial.push_back(us(b.start, a.awaited));
      prep.push_back(us(b.bwait[60], b.enter));
      plan.push_back(us(b.bwait[61], b.enter));
      planned.push_back(us(b.bwait[62], b.enter));
      toStart.push_back(us(b.start, b.enter));
    }
    // The block and chunk counts are those of the last pass accepted above.
    for (int k = 0; k < blocks; ++k)
      std::fprintf(stderr, " block %d/%d: taken %.2f sums %.2f ends %.2f\n", k, blocks, Median(blockTaken[k]),
                   Median(blockSum[k]), Median(blockEnd[k]));
    std::fprintf(stderr, " chunk ends:");
    for (int c = 0; c < chunks; ++c) std::fprintf(stderr, " %.1f", Median(chunkEnd[c]));
    std::fprintf(stderr, "\n entry -> prepared %.2f, -> plan %.2f, -> planned %.2f\n", Median(prep), Median(plan),
                 Median(planned));
    std::fprintf(stderr,
                 "trace: %zu passes (us from Start)\n median arrival %.2f, last arrival %.2f\n last chunk done %.2f\n"
                 " lowest block sums from %.2f, ends %.2f; last block end %.2f; last count %.2f\n"
                 " caller sees all done %.2f, step returns %.2f\n all done -> next Start %.2f (of which next step "
                 "entry -> Start %.2f)\n",
                 awaited.size(), Median(arrMed), Median(arrMax), Median(lastChunk), Median(lowSum), Median(lowEnd),
                 Median(lastEnd), Median(lastCount), Median(awaited), Median(exitv), Median(serial), Median(toStart));
  }
};

// Built on the first call and destroyed at normal process exit, which prints the report.
inline Dumper& dumper() {
  static Dumper d;
  return d;
}

}  // namespace trace
