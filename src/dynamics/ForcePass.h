#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dynamics/LawConstants.h"
#include "dynamics/TenByteValue.h"
#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"
#include "threads/Eventcount.h"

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
// The layout depends on the taons present, the thread count and the formula,
// never on which thread takes which task, so the bits are the same on any
// number of threads.
//
// The caller hands the pass over once (WorkerTeam::Start) and takes it
// back once, when the last task is done, whether or not every worker it
// called has even started; the threads meet nowhere else. Tasks are taken
// from one word holding the pass number, the number of tasks and the next
// task. A worker takes a task only while the word still names its own pass,
// so one that comes late to a finished pass takes nothing and reads nothing
// else. Every task taken is done by its taker, who, once no task is left,
// writes its report and then counts its tasks done, so the caller, once all
// are done, reads every report of the pass.
namespace orb::detail {

constexpr int MaxStepThreads = 16;
constexpr int MaxPairChunks = 160;

// What the pair chunks read, written by the caller between passes.
struct ChunkInputs {
  LawSettings s;
  LawConstants law;
  // The present taons in ascending order ("present index" a = 0 .. m - 1).
  int m = 0;
  // X, Y, Z of present index a: in the caller's state itself for the pass of
  // a step under way whose present taons are the first m, else in posCopy.
  const Extended* pos[3] = {posCopy[0], posCopy[1], posCopy[2]};
  Extended posCopy[3][MaxTaons];
  std::uint8_t group[MaxTaons];
  std::uint8_t odd[MaxTaons];  // taon number odd
  // Chunk c holds the columns chunkColumn[c] down to chunkColumn[c + 1] + 1
  // (the last chunk ends with column 0, which has no pairs).
  int chunks = 0;
  int chunkColumn[MaxPairChunks + 1];
};

// What one thread computes in a pass for the columns it visited: the sum of
// each column's taon over its column (columnSum[x]) and what each pair
// (b, x) adds to the sum of b, with its sign applied (onFirst[x][b], in ten
// bytes a component: TenByteValue.h), laid out by column, so that the terms
// of neighbouring taons in one column lie side by side: a block of several
// taons fetches them from the other thread's cache a line for two taons.
struct ThreadTerms {
  Extended columnSum[MaxTaons][3];
  TenByteTriple onFirst[MaxTaons][MaxTaons];
};

// What one thread reports of its share of a pass.
struct alignas(64) WorkerTally {
  int flags = 0;           // fault flags it raised (worker 0: kept in its own environment)
  bool nonFinite = false;  // a taon it moved came out with a non-finite value
};

// Everything one pass works on; one instance per engine, reused by every
// pass. A pass started ahead of its step reads its own copy of what it
// depends on in the state, so that it runs on while the window's handlers
// change the state, and can be checked against it. The pass of a step under
// way, whose caller holds the state still until it ends, reads the
// positions where they lie and, on several threads, publishes each taon
// into the state as it moves it, keeping what it replaced: the caller puts
// that back when the step fails.
struct ForceWork {
  ChunkInputs in;
  // What else the forces depend on, as the pass read it.
  int taonCount = 0;
  std::uint8_t presentSeen[MaxTaons + 1] = {};  // the state's TaonPresent, as it was read
  bool taonPresent[MaxTaons + 1] = {};
  bool groupUsed[4] = {};  // a group exerting a force on some present taon
  GroupParameters parameters[4];
  int taon[MaxTaons];  // taon number of present index a
  int pairCount = 0;
  int formingFlags = 0;  // raised while the law's constants were formed ahead of the step
  LawConstants formedLaw;  // the constants as formed for the next pass, before they are kept in in.law
  bool lawFormedClean = false;  // in.law was formed with no fault flag raised
  // What the motion depends on besides the forces: Dt, and the next-step
  // values, read from nextSource while the pass runs (the caller's state,
  // which stays still while the caller waits for the pass) or, for a pass
  // started ahead, from the copy in startNext.
  Extended dt = 0;
  const Global* nextSource = nullptr;
  Extended startNext[MaxTaons][6];  // XNext, YNext, ZNext, UNext, VNext, WNext
  // Where the pass's tasks publish the taons they move (the state of the
  // step under way), or null: the caller publishes after the pass.
  Global* publishTo = nullptr;
  // What publishing replaced, per present taon in the order PublishTaon
  // writes: X, Y, Z, U, V, W, the six next-step values, PlotX, PlotY, PlotZ.
  Extended replaced[MaxTaons][15];

  // The task list: block b holds the taons blockFirst[b] .. blockEnd[b] - 1
  // and needs the chunks before blockNeeds[b]; blocks go from the last taons
  // down, as the columns do.
  int threads = 1;
  std::uint64_t layoutKey = 0;  // what the layout below was made for
  int blocks = 0;
  int blockFirst[MaxTaons], blockEnd[MaxTaons];
  int blockNeeds[MaxTaons];
  std::uint8_t chunkOfColumn[MaxTaons];
  std::uint32_t pass = 0;  // numbers the passes, from 1

  // A ClaimWord: the tasks of the pass open to be taken.
  alignas(64) std::atomic<std::uint64_t> claim{0};
  alignas(64) threads::Eventcount tasksDone;  // tasks of this pass done
  // Per chunk: ChunkDoneBy(pass, worker) once done (0 after a new layout).
  // Thirty-two bits, so that waiting on it and notifying it is the kernel's
  // wait on the word itself (a wider word goes through a shared table, each
  // notify a write to it).
  struct alignas(64) ChunkState {
    std::atomic<std::uint32_t> done{0};
  };
  ChunkState chunk[MaxPairChunks];
  // The threads' reports: written only by a thread that has something to
  // report, which then sets `reported`, so that the caller of a pass without
  // a fault reads one line of them, not one a thread.
  WorkerTally tally[MaxStepThreads];
  alignas(64) std::atomic<bool> reported{false};
  std::unique_ptr<ThreadTerms> terms[MaxStepThreads];  // made for every thread that may take part

  // Per present taon: the force and the next-step values it moves to.
  Extended force[MaxTaons][3];
  Extended next[MaxTaons][6];
};

// A chunk's signal: the pass it was last done in (the low 24 bits of its
// number, never 0: PlanTasks clears the signals when they come round) and
// the worker who did it (whose lists hold its terms).
constexpr std::uint32_t PassBits = 0xffffff;
constexpr std::uint32_t ChunkDoneBy(std::uint32_t pass, int worker) {
  return (pass & PassBits) << 8 | static_cast<std::uint32_t>(worker + 1);
}
constexpr bool ChunkDoneIn(std::uint32_t signal, std::uint32_t pass) { return signal >> 8 == (pass & PassBits); }
constexpr int ChunkWinner(std::uint32_t signal) { return static_cast<int>(signal & 0xff) - 1; }

// Rough cost of one pair visit in nanoseconds under the settings s.
int PairCostNs(const LawSettings& s);

// The number of pairs of present taons in g.
int PairCountOf(const Global& g);

// Makes the per-thread lists of threads 0 .. threads - 1 where missing.
void MakeThreadTerms(ForceWork& w, int threads);

// Reads the inputs into w and forms the law's constants and the pair
// rows (the last pass must be over: every task it handed out done); the motion reads the next-step values from g while the pass runs.
// Faults of the forming are raised in the calling thread's flags.
void PreparePass(ForceWork& w, const Global& g, const LawSettings& s);

// PreparePass for the step under way on g, which the caller holds still
// until the pass ends: the chunks read the positions in g where the present
// taons are the first ones, and a pass on several threads publishes into g
// as it goes (publishTo). Then FinishPublishing or, when the step failed,
// Unpublish.
void PrepareStepPass(ForceWork& w, Global& g, const LawSettings& s);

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

// One thread's share of pass `pass` of w (context), as a WorkerTeam job:
// worker 0 is the calling thread, whose flags keep what it raises; every
// other worker starts from the default environment and leaves its fault
// flags, if any, in w.tally[worker]. With one thread, worker 0 does the
// whole pass alone.
void PassJob(void* context, int worker, std::uint32_t pass);

// The number of tasks of the pass in w.
inline int TaskCount(const ForceWork& w) { return w.threads == 1 ? 1 : w.in.chunks + w.blocks; }

// Waits until `tasks` tasks of the pass in w are done (all of them:
// TaskCount), spinning briefly and then blocking.
void AwaitTasks(ForceWork& w, int tasks);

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

// Publishes the pass's next-step values into the current, next-step and plot
// arrays of every present taon.
void Publish(const ForceWork& w, Global& g);

// Publishes present taon a of a finished move into publishTo, keeping what
// it replaces in w.replaced[a]. Every reader of a's position in the pass is
// done by then: its column and the columns after it.
void PublishTaon(ForceWork& w, int a);

// After a pass of PrepareStepPass: publishes into g what the tasks did not.
void FinishPublishing(const ForceWork& w, Global& g);

// After a failed pass of PrepareStepPass: puts back in g what its tasks
// published, bit for bit.
void Unpublish(const ForceWork& w, Global& g);

}  // namespace orb::detail
