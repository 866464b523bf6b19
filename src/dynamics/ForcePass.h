#pragma once

#include <atomic>
#include <cstdint>

#include "dynamics/LawConstants.h"
#include "dynamics/SpinSignal.h"
#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

// One pass of a step: the forces on every present taon and the motion they
// give, shared among threads. The engine (Stepper) owns a ForceWork and
// decides when a pass runs and on how many threads; the routines here only
// compute.
//
// A pass on several threads is one list of tasks taken in turn: first the
// chunks of the pair list (row by row: the pairs (a, b) of present taons
// a < b, ascending), then the blocks of taons, each of which sums the forces
// of its taons and moves them. Taon a's terms all lie in the rows up to its
// own, so a block waits only for the chunks that hold those rows, while the
// last chunks are still being visited. The caller hands the pass over once
// and takes it back once; the threads meet nowhere else.
namespace orb::detail {

constexpr int MaxPairs = MaxTaons * (MaxTaons - 1) / 2;
constexpr int MaxStepThreads = 16;
constexpr int MaxPairChunks = 160;

// What one thread reports of its share of a pass.
struct alignas(64) WorkerTally {
  int flags = 0;           // fault flags it raised (worker 0: kept in its own environment)
  bool nonFinite = false;  // a taon it moved came out with a non-finite value
};

// Everything one pass works on; one instance per engine, reused by every
// pass. The pass reads its own copy of what it depends on in the state, so
// that a pass started ahead of its step runs on while the window's handlers
// change the state, and can be checked against it.
struct ForceWork {
  // What the forces depend on, as the pass read it.
  int taonCount = 0;
  bool taonPresent[MaxTaons + 1] = {};
  GroupParameters parameters[4];
  LawSettings s;
  // What the motion depends on besides the forces, as the pass read it.
  Extended dt = 0;
  // The present taons in ascending order ("present index" a = 0 .. m - 1).
  int m = 0;
  int taon[MaxTaons];
  Extended pos[3][MaxTaons];  // X, Y, Z
  Extended startNext[MaxTaons][6];  // XNext, YNext, ZNext, UNext, VNext, WNext
  std::uint8_t group[MaxTaons];
  std::uint8_t odd[MaxTaons];  // taon number odd
  // rowStart[a]: index of the pair (a, a + 1); rowStart[m - 1] = rowStart[m]
  // = the number of pairs.
  int rowStart[MaxTaons + 1];
  int pairCount = 0;
  // What the pass forms from it.
  LawConstants law;
  int formingFlags = 0;  // raised while the law's constants were formed ahead of the step

  // The tasks: chunk c holds the pairs chunkBegin[c] .. chunkBegin[c + 1] - 1,
  // starting in row chunkRow[c]; block b holds the taons blockBegin[b] ..
  // blockBegin[b + 1] - 1 and needs the chunks before blockNeeds[b].
  int threads = 1;
  int chunks = 0;
  int chunkBegin[MaxPairChunks + 1];
  int chunkRow[MaxPairChunks];
  int blocks = 0;
  int blockBegin[MaxTaons + 1];
  int blockNeeds[MaxTaons];
  std::uint32_t pass = 0;  // numbers the passes; a chunk is done when its signal holds it
  alignas(64) std::atomic<int> nextTask{0};
  alignas(64) std::atomic<int> tasksDone{0};
  alignas(64) std::atomic<std::int64_t> finishedNs{0};  // steady clock when the last task was done
  SpinSignal chunkDone[MaxPairChunks];
  WorkerTally tally[MaxStepThreads];

  // Per pair p = (a, b): what enters the sum of a (added) and of b
  // (subtracted), each with its sign applied; the second only where the two
  // groups differ, since it is the first otherwise.
  Extended onFirst[MaxPairs][3];
  Extended onSecond[MaxPairs][3];
  // Per present taon: the force and the next-step values it moves to.
  Extended force[MaxTaons][3];
  Extended next[MaxTaons][6];
};

// Rough cost of one pair visit in nanoseconds under the settings s.
int PairCostNs(const LawSettings& s);

// The number of pairs of present taons in g.
int PairCountOf(const Global& g);

// Reads the inputs into w and forms the law's constants and the pair rows.
// Faults of the forming are raised in the calling thread's flags.
void PreparePass(ForceWork& w, const Global& g, const LawSettings& s);

// Shares the pass prepared in w among `threads` threads: lays out the tasks
// and readies their counters.
void PlanTasks(ForceWork& w, int threads);

// One thread's share of the pass in w (context), as a WorkerPool job: worker
// 0 is the calling thread, whose flags keep what it raises; every other
// worker starts from the default environment and leaves its fault flags in
// w.tally[worker]. With one thread, worker 0 does the whole pass alone.
void PassJob(void* context, int worker);

// Has the pass in w give up the tasks not yet taken (their results are never
// read); the caller then waits for the workers as usual.
void AbandonPass(ForceWork& w);

// True when the state and settings hold, bit for bit, what the forces of the
// pass in w were computed from.
bool SameForceInputs(const ForceWork& w, const Global& g, const LawSettings& s);

// True when the next-step values, Dt and "Cool" are, bit for bit, those the
// pass in w moved the taons with.
bool SameMotionInputs(const ForceWork& w, const Global& g, const LawSettings& s);

// Moves every present taon from the state's next-step values by the forces of
// a finished pass, on the calling thread, as the pass does.
void MoveFromState(ForceWork& w, const Global& g, const LawSettings& s);

// True when a taon of the finished pass came out non-finite, a thread other
// than the caller raised a fault flag, or so did the forming of the law's
// constants ahead of the step.
bool PassFailed(const ForceWork& w);

// Publishes the pass's next-step values into the current, next-step and plot
// arrays of every present taon.
void Publish(const ForceWork& w, Global& g);

}  // namespace orb::detail
