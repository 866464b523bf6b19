#pragma once

#include <atomic>
#include <cstdint>

#include "dynamics/LawConstants.h"
#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

// One force pass of a step: what it reads, what it forms and how its pairs
// are shared among threads. The engine (Stepper) owns a ForceWork and decides
// when a pass runs; the routines here only compute.
namespace orb::detail {

constexpr int MaxPairs = MaxTaons * (MaxTaons - 1) / 2;
constexpr int MaxStepThreads = 16;

struct PairIndex {
  std::uint8_t i, j;  // taon numbers, i < j
};

// Everything one force pass works on; one instance per engine, reused by
// every step. The pass reads its own copy of what it depends on in the state,
// so that a pass started ahead of its step runs on while the window's
// handlers change the state, and can be checked against it.
struct ForceWork {
  // What the forces depend on, as the pass read it.
  int taonCount = 0;
  bool taonPresent[MaxTaons + 1] = {};
  Extended x[MaxTaons + 1], y[MaxTaons + 1], z[MaxTaons + 1];
  GroupParameters parameters[4];
  LawSettings s;
  // What the pass forms from it.
  LawConstants law;
  int groupOf[MaxTaons + 1];
  int present[MaxTaons];
  int presentCount = 0;
  PairIndex pairs[MaxPairs];
  int pairCount = 0;
  int threads = 1;
  int chunkSize = 1;
  int chunks = 0;
  int formingFlags = 0;  // raised while the law's constants were formed ahead of the step
  alignas(64) std::atomic<int> nextChunk{0};
  alignas(64) int flags[MaxStepThreads] = {};
  // terms[k][j][a]: component a of what taon j adds to the force sum of k.
  Extended terms[MaxTaons + 1][MaxTaons + 1][3];
};

// The cores this process may run on (its affinity mask where there is one).
int CoreCount();

// How many threads, at most maxThreads, a pass over this many pairs is worth.
int ThreadsFor(int pairCount, const LawSettings& s, int maxThreads);

// Reads the inputs into w, forms the law's constants and the list of pairs,
// and decides how many threads (at most maxThreads) the pass is worth. Faults
// of the forming are raised in the calling thread's flags.
void PreparePass(ForceWork& w, const Global& g, const LawSettings& s, int maxThreads);

// One thread's share of the pass in w (context), as a WorkerPool job: worker
// 0 is the calling thread, whose flags keep what it raises; every other
// worker leaves its fault flags in w.flags[worker].
void PairJob(void* context, int worker);

// True when the state and settings hold, bit for bit, what the pass in w read.
bool SameInputs(const ForceWork& w, const Global& g, const LawSettings& s);

// The three force components on every present taon from the terms of a
// finished pass, each summed over its partners in ascending order exactly as
// ForceX, ForceY and ForceZ sum them.
void SumForces(const ForceWork& w, TaonArray<Extended>& fx, TaonArray<Extended>& fy, TaonArray<Extended>& fz);

}  // namespace orb::detail
