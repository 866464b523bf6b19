#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "dynamics/LawConstants.h"
#include "dynamics/SpinSignal.h"
#include "dynamics/TenByteValue.h"
#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

// One pass of a step: the forces on every present taon and the motion they
// give, shared among threads. The engine (Stepper) owns a ForceWork and
// decides when a pass runs and on how many threads; the routines here and in
// PassTasks.cpp only compute.
//
// A pass on several threads is one list of tasks taken in turn: first the
// chunks of the pairs, then the blocks of taons, each of which sums the
// forces of its taons and moves them. The law sums the force on taon x over
// its partners in ascending order: first the pairs (b, x) of every b < x
// (the column of x), then those of its own row. A chunk is a run of whole
// columns, so its thread forms the first part of each sum as it goes and
// keeps only the terms on the first taons; a block adds the terms of its
// taons' rows to that. Columns are visited from the last taon down, the long
// ones first, so the last chunks are short and end nearly together, and the
// row of taon a lies in the columns after a: a block of the last taons waits
// only for the first chunks, while the last ones are still being visited.
// The caller hands the pass over once and takes it back once, when the last
// task is done, whether or not every thread it called has even started; the
// threads meet nowhere else.
//
// Tasks are taken from one word holding the pass number, the number of tasks
// and the next task. A thread takes a task only while the word still names
// its own pass, so a thread that comes late to a finished pass takes nothing
// and reads nothing else. One that took a task writes its report before it
// counts the task done, so the caller, once all are done, reads every report
// of the pass.
//
// A thread that loses its core while it holds a chunk would hold up the whole
// pass for a time slice of the machine. So a chunk taken long ago and not yet
// done is done again by a thread waiting for it, and the first to finish it
// wins: every thread visits chunks from its own copy of their inputs into its
// own term lists, and a chunk's signal names the winner whose lists hold its
// terms (the same bits, whoever computed them). The late thread, when it
// resumes, reads only its own copy and writes only its own lists, which no
// one reads, and reports nothing. Blocks are short and are done once.
namespace orb::detail {

constexpr int MaxStepThreads = 16;
constexpr int MaxPairChunks = 160;

// What a pair chunk reads. The pass's own is written by the caller between
// passes; every thread takes its own copy before it visits a chunk.
struct ChunkInputs {
  LawSettings s;
  LawConstants law;
  // The present taons in ascending order ("present index" a = 0 .. m - 1).
  int m = 0;
  Extended pos[3][MaxTaons];  // X, Y, Z
  std::uint8_t group[MaxTaons];
  std::uint8_t odd[MaxTaons];  // taon number odd
  // Chunk c holds the columns chunkColumn[c] down to chunkColumn[c + 1] + 1
  // (the last chunk ends with column 0, which has no pairs).
  int chunks = 0;
  int chunkColumn[MaxPairChunks + 1];
};

// What one thread computes in a pass: its copy of the chunk inputs (what the
// pass uses of them: CopyChunkInputs) and, for the columns it visited, the
// sum of each column's taon over its column (columnSum[x]) and what each
// pair (b, x) adds to the sum of b, with its sign applied (onFirst[b][x], in
// ten bytes a component: TenByteValue.h), laid out by b so that a row lies
// side by side.
struct ThreadTerms {
  ChunkInputs in;
  std::uint32_t copiedPass = 0;  // the pass `in` was copied for
  // Its processor time when it joined the last pass measured
  // (ForceWork::measureCpu), that pass, and the sum of what it spent from
  // joining one measured pass to joining the next (its share of the first
  // and its wait after): written by this thread only, read by the caller.
  std::int64_t cpuAtJoinNs = 0;
  std::uint32_t joinedPass = 0;
  std::atomic<std::int64_t> cpuCountedNs{0};
  Extended columnSum[MaxTaons][3];
  TenByteTriple onFirst[MaxTaons][MaxTaons];
};

// What one thread reports of its share of a pass.
struct alignas(64) WorkerTally {
  int flags = 0;           // fault flags it raised (worker 0: kept in its own environment)
  bool nonFinite = false;  // a taon it moved came out with a non-finite value
  long long calls = 0;     // calls of the maths library in the chunks it won
};

// Everything one pass works on; one instance per engine, reused by every
// pass. The pass reads its own copy of what it depends on in the state, so
// that a pass started ahead of its step runs on while the window's handlers
// change the state, and can be checked against it.
struct ForceWork {
  ChunkInputs in;
  // What else the forces depend on, as the pass read it.
  int taonCount = 0;
  bool taonPresent[MaxTaons + 1] = {};
  GroupParameters parameters[4];
  int taon[MaxTaons];  // taon number of present index a
  int pairCount = 0;
  int formingFlags = 0;  // raised while the law's constants were formed ahead of the step
  // What the motion depends on besides the forces: Dt, and the next-step
  // values, read from nextSource while the pass runs (the caller's state,
  // which stays still while the caller waits for the pass) or, for a pass
  // started ahead, from the copy in startNext.
  Extended dt = 0;
  const Global* nextSource = nullptr;
  Extended startNext[MaxTaons][6];  // XNext, YNext, ZNext, UNext, VNext, WNext

  // The task list: block b holds the taons blockFirst[b] .. blockEnd[b] - 1
  // and needs the chunks before blockNeeds[b]; blocks go from the last taons
  // down, as the columns do.
  int threads = 1;
  std::uint64_t layoutKey = 0;  // what the layout below was made for
  int blocks = 0;
  int blockFirst[MaxTaons], blockEnd[MaxTaons];
  int blockNeeds[MaxTaons];
  std::uint8_t chunkOfColumn[MaxTaons];
  std::int64_t stallNs[MaxPairChunks];  // a chunk taken this long ago and not done is done again
  std::uint32_t pass = 0;               // numbers the passes, from 1
  // The workers note their processor time as they join this pass. Atomic:
  // a thread late for a pass reads it while the next one is laid out.
  std::atomic<bool> measureCpu{false};
  std::int64_t startedNs = 0;           // steady clock when the pass was handed over

  // A ClaimWord; pass 0 while the caller lays out the next pass.
  alignas(64) std::atomic<std::uint64_t> claim{0};
  alignas(64) SpinSignal tasksDone;         // tasks of this pass done
  alignas(64) std::atomic<int> copying{0};  // threads taking their copy of `in`
  alignas(64) SpinSignal chunkProgress;     // counts chunks done, for the threads waiting for one
  // One line per chunk: it is written by the thread that takes it and by
  // whoever finishes it.
  struct alignas(64) ChunkState {
    std::atomic<std::uint32_t> done{0};    // ChunkLaidOut, then ChunkDoneBy
    std::atomic<std::uint32_t> helped{0};  // the pass in which it was taken again
    std::atomic<std::int64_t> takenNs{0};  // steady clock when it was taken
  };
  ChunkState chunk[MaxPairChunks];
  WorkerTally tally[MaxStepThreads];
  std::unique_ptr<ThreadTerms> terms[MaxStepThreads];  // made for every thread that may take part

  // Per present taon: the force and the next-step values it moves to.
  Extended force[MaxTaons][3];
  Extended next[MaxTaons][6];
};

// A chunk's signal: the last pass it was done in (modulo 2^27, which only a
// thread that slept through 2^26 passes could mistake) times 32, plus its
// winner + 1 (0 before it was ever done). It is not laid out again for each
// pass: a signal of an earlier pass means "not done yet", so a new pass
// writes nothing into the chunks' lines, which the last pass's threads hold
// in their caches.
constexpr std::uint32_t PassMask = (1u << 27) - 1;
constexpr std::uint32_t ChunkPassOf(std::uint32_t signal) { return signal / 32; }
constexpr std::uint32_t ChunkDoneBy(std::uint32_t pass, int worker) {
  return (pass & PassMask) * 32 + static_cast<std::uint32_t>(worker) + 1;
}
constexpr bool ChunkDoneIn(std::uint32_t signal, std::uint32_t pass) {
  return ChunkPassOf(signal) == (pass & PassMask) && signal % 32 != 0;
}
// The signal was written in a pass after `pass`: the thread asking belongs to
// a pass that is over.
constexpr bool ChunkDoneAfter(std::uint32_t signal, std::uint32_t pass) {
  const std::uint32_t ahead = (ChunkPassOf(signal) - pass) & PassMask;
  return ahead != 0 && ahead < (1u << 26);
}
constexpr int ChunkWinner(std::uint32_t signal) { return static_cast<int>(signal % 32) - 1; }

// Rough cost of one pair visit in nanoseconds under the settings s.
int PairCostNs(const LawSettings& s);

// The number of pairs of present taons in g.
int PairCountOf(const Global& g);

// Makes the per-thread lists of threads 0 .. threads - 1 where missing.
void MakeThreadTerms(ForceWork& w, int threads);

// Copies what the chunks of a pass read of `from` into `to`.
void CopyChunkInputs(const ChunkInputs& from, ChunkInputs& to);

// Closes the last pass (no thread takes or copies anything of it any more),
// then reads the inputs into w and forms the law's constants and the pair
// rows; the motion reads the next-step values from g while the pass runs.
// Faults of the forming are raised in the calling thread's flags.
void PreparePass(ForceWork& w, const Global& g, const LawSettings& s);

// Has the pass prepared in w move the taons from a copy of g's next-step
// values instead, for a pass that runs on while the caller changes g.
void CopyMotionInputs(ForceWork& w, const Global& g);

// Shares the pass prepared in w among `threads` threads (MakeThreadTerms
// done for them): lays out the tasks and opens them to be taken.
void PlanTasks(ForceWork& w, int threads);

// The word tasks are taken from: pass, number of chunks, number of tasks and
// next task, so that a thread knows what it took without reading anything
// else of the pass.
struct ClaimWord {
  std::uint32_t pass = 0;
  int chunks = 0, tasks = 0, next = 0;  // each below 4096 (at most 220 tasks)

  static ClaimWord Of(std::uint64_t word) {
    return {static_cast<std::uint32_t>(word >> 32), static_cast<int>(word >> 24 & 0xff),
            static_cast<int>(word >> 12 & 0xfff), static_cast<int>(word & 0xfff)};
  }
  std::uint64_t Word() const {
    return std::uint64_t{pass} << 32 | static_cast<std::uint64_t>(chunks) << 24 |
           static_cast<std::uint64_t>(tasks) << 12 | static_cast<std::uint64_t>(next);
  }
};
static_assert(MaxPairChunks < 256 && MaxPairChunks + MaxTaons < 4096);

// A task taken: its index (-1: none left, or the pass is over) and the
// number of chunks of its pass (tasks below it are chunks, the rest blocks).
struct TakenTask {
  int task, chunks;
};

// Takes the next task of pass `pass` of w.
TakenTask TakeTask(ForceWork& w, std::uint32_t pass);

// One thread's share of pass `pass` of w (context), as a WorkerPool job:
// worker 0 is the calling thread, whose flags keep what it raises; every
// other worker starts from the default environment and leaves its fault
// flags in w.tally[worker]. With one thread, worker 0 does the whole pass
// alone.
void PassJob(void* context, int worker, std::uint32_t pass);

// The number of tasks of the pass in w.
inline int TaskCount(const ForceWork& w) { return w.threads == 1 ? 1 : w.in.chunks + w.blocks; }

// Waits until `tasks` tasks of the pass in w are done (all of them:
// TaskCount), as worker 0: it does again any chunk that stalls meanwhile,
// spinning for at most spin and then sleeping until a task is done or a
// chunk in hand would count as stalled.
void AwaitTasks(ForceWork& w, int tasks, std::chrono::nanoseconds spin);

// Has the pass in w give up the tasks not yet taken (their results are never
// read) and returns how many were taken, for AwaitTasks.
int AbandonPass(ForceWork& w);

// True when the state and settings hold, bit for bit, what the forces of the
// pass in w were computed from.
bool SameForceInputs(const ForceWork& w, const Global& g, const LawSettings& s);

// True when the next-step values, Dt and "Cool" are, bit for bit, those the
// pass in w moved the taons with.
bool SameMotionInputs(const ForceWork& w, const Global& g, const LawSettings& s);

// Moves every present taon from the state's next-step values by the forces of
// a finished pass, on the calling thread, as the pass does.
void MoveFromState(ForceWork& w, const Global& g, const LawSettings& s);

// Moves present taon a by its force in w.force, as the step's integration
// pass does; sets nonFinite when a value comes out non-finite.
void Move(ForceWork& w, int a, bool& nonFinite);

// True when a taon of the finished pass came out non-finite, a thread other
// than the caller raised a fault flag, or so did the forming of the law's
// constants ahead of the step.
bool PassFailed(const ForceWork& w);

// The calls of the maths library a finished pass made (in the chunks that
// count): a measure of its work, which changes as a scene spreads out under
// "PES".
long long PassCalls(const ForceWork& w);

// The processor time the workers other than the caller counted so far
// (ThreadTerms::cpuCountedNs): between two measured passes it grows by what
// the first cost them, the wait up to the next one included.
std::int64_t WorkerCpuCountedNs(const ForceWork& w);

// Publishes the pass's next-step values into the current, next-step and plot
// arrays of every present taon.
void Publish(const ForceWork& w, Global& g);

}  // namespace orb::detail
