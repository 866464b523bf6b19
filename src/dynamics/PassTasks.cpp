// The tasks of a pass (see ForcePass.h): taking them, doing a stalled chunk
// again, summing and moving the taons, and waiting for the end.

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

#include "dynamics/Clocks.h"
#include "dynamics/FloatFaultGuard.h"
#include "dynamics/ForcePass.h"
#include "dynamics/PairBatch.h"

namespace orb::detail {

namespace {

// The chunk inputs thread `worker` visits chunks from: the pass's own for the
// caller (who alone writes them, between passes), a copy of its own for any
// other thread, taken the first time in the pass; nullptr when the pass is
// already closed (every chunk is then done).
const ChunkInputs* InputsFor(ForceWork& w, int worker, std::uint32_t pass) {
  if (worker == 0) return &w.in;
  ThreadTerms& mine = *w.terms[worker];
  if (mine.copiedPass == pass) return &mine.in;
  // Either ClosePass sees this copy being taken and waits for it, or this
  // sees the pass closed (both sides sequentially consistent).
  w.copying.fetch_add(1, std::memory_order_seq_cst);
  const bool open = static_cast<std::uint32_t>(w.claim.load(std::memory_order_seq_cst) >> 32) == pass;
  if (open) {
    CopyChunkInputs(w.in, mine.in);
    mine.copiedPass = pass;
  }
  w.copying.fetch_sub(1, std::memory_order_seq_cst);
  return open ? &mine.in : nullptr;
}

// A worker joining a measured pass counts its processor time since it joined
// the pass before, if that was measured too: the clock (a system call) is
// read once a pass, and what the thread spent spinning between the passes is
// in it. Done whether or not it is late for the pass, so that a thread that
// lost its core counts what it spent.
void CountCpuAtJoin(ThreadTerms& mine, std::uint32_t pass) {
  const std::int64_t now = ThreadCpuNs();
  if (mine.joinedPass != 0 && mine.joinedPass == pass - 1)
    mine.cpuCountedNs.store(mine.cpuCountedNs.load(std::memory_order_relaxed) + now - mine.cpuAtJoinNs,
                            std::memory_order_relaxed);
  mine.cpuAtJoinNs = now;
  mine.joinedPass = pass;
}

// Counts a task done, after its thread's report is written. Nothing of the
// pass may be read after: the caller may start the next one at once.
void TaskDone(ForceWork& w) { w.tasksDone.Increment(); }

void Report(ForceWork& w, int worker) {
  if (worker == 0) return;
  w.tally[worker].flags = std::fetestexcept(FloatFaultGuard::FaultFlags);
}

// The columns of one chunk into a thread's lists: each column's sum and the
// terms on the first taons; returns the calls of the maths library it made.
template <Formula F>
long long VisitChunk(const ChunkInputs& in, ThreadTerms& out, int chunk) {
  PairBatch batch;
  for (int x = in.chunkColumn[chunk]; x > in.chunkColumn[chunk + 1]; --x) {
    FormColumnBatch<F>(in, x, batch);
    for (int c = 0; c < 3; ++c) {
      Extended sum = 0;
      ColumnComponentTerms<F>(in, batch, x, c, [&](int b, Extended onB, Extended onX) {
        StoreComponent(out.onFirst[b][x], c, onB);
        sum = sum - onX;
      });
      out.columnSum[x][c] = sum;
    }
  }
  return batch.calls;
}

// Visits a chunk (taken, or taken again after it stalled) and makes it the
// chunk's result unless another thread finished it first. Since a chunk may
// be done by another thread while this one holds it, the pass may be over
// meanwhile: this reads nothing shared but its own copy of the inputs and
// atomics.
void DoChunk(ForceWork& w, int chunk, int worker, std::uint32_t pass) {
  const ChunkInputs* in = InputsFor(w, worker, pass);
  if (in == nullptr) return;
  long long calls = 0;
  switch (in->s.formula) {
    case Formula::E: calls = VisitChunk<Formula::E>(*in, *w.terms[worker], chunk); break;
    case Formula::PE: calls = VisitChunk<Formula::PE>(*in, *w.terms[worker], chunk); break;
    case Formula::PES: calls = VisitChunk<Formula::PES>(*in, *w.terms[worker], chunk); break;
  }
  // Only over a signal of an earlier pass. While the chunk is not done in
  // this pass, the pass is open: the caller waits for every chunk taken. So a
  // thread of a pass that is over finds the chunk done in its pass or a later
  // one, and changes nothing.
  std::atomic<std::uint32_t>& done = w.chunk[chunk].done;
  std::uint32_t signal = done.load(std::memory_order_acquire);
  for (;;) {
    if (ChunkDoneIn(signal, pass) || ChunkDoneAfter(signal, pass)) return;
    if (done.compare_exchange_weak(signal, ChunkDoneBy(pass, worker), std::memory_order_acq_rel)) break;
  }
  w.chunkProgress.Increment();
  w.tally[worker].calls += calls;
  Report(w, worker);
  TaskDone(w);
}

// When chunk c, taken and not done, counts as stalled: so long after it was
// taken that its thread has most likely lost its core. A taken chunk whose
// time is not yet written counts as taken when the pass began.
std::int64_t StalledAt(const ForceWork& w, int c) {
  return std::max(w.chunk[c].takenNs.load(std::memory_order_relaxed), w.startedNs) + w.stallNs[c];
}

// Chunk c of this pass is taken, not done and stalled: this thread takes it
// again, unless another already did (once per pass and chunk).
bool TakeAgainIfStalled(ForceWork& w, int c, std::uint32_t pass, std::int64_t now) {
  ForceWork::ChunkState& state = w.chunk[c];
  if (ChunkDoneIn(state.done.load(std::memory_order_acquire), pass)) return false;
  if (now < StalledAt(w, c)) return false;
  std::uint32_t helped = state.helped.load(std::memory_order_relaxed);
  return helped != pass && state.helped.compare_exchange_strong(helped, pass, std::memory_order_relaxed);
}

// Does again one stalled chunk among those taken so far (the caller's help
// while it waits for the end of its pass); true when it did one. Otherwise
// `wake` tells how long until a chunk in hand would count as stalled (max:
// none is in hand).
bool HelpStalled(ForceWork& w, std::uint32_t pass, std::int64_t& wake) {
  const std::int64_t now = SteadyNs();
  const ClaimWord claim = ClaimWord::Of(w.claim.load(std::memory_order_acquire));
  wake = std::numeric_limits<std::int64_t>::max();
  for (int c = 0, taken = std::min(claim.next, claim.chunks); c < taken; ++c) {
    if (TakeAgainIfStalled(w, c, pass, now)) {
      DoChunk(w, c, 0, pass);
      return true;
    }
    if (!ChunkDoneIn(w.chunk[c].done.load(std::memory_order_acquire), pass))
      wake = std::min(wake, StalledAt(w, c) - now);
  }
  return false;
}

// How long a thread waiting for a chunk spins before it sleeps: about what a
// last chunk takes.
constexpr std::chrono::nanoseconds WaitSpin{10'000};
// The least time a thread sleeps before it looks for a stall again.
constexpr std::int64_t LeastSleepNs = 5'000;

// Has the processor fetch the cache line at p. Written out in assembly: GCC
// takes its prefetch built-in for a call without effect and dropped a
// function that did nothing else, with every call of it.
inline void AskForLine(const void* p) { asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p))); }

// Asks for the terms of the rows of block `block` that chunk `chunk` holds
// in its winner's lists. They lie in other threads' caches: fetched while
// the block still waits for later chunks, they are at hand when it sums.
void FetchRowTerms(const ForceWork& w, int block, int chunk, int winner) {
  const ThreadTerms& holder = *w.terms[winner];
  const int high = w.in.chunkColumn[chunk], low = w.in.chunkColumn[chunk + 1] + 1;
  for (int a = w.blockFirst[block]; a < w.blockEnd[block]; ++a) {
    const int from = std::max(low, a + 1);
    for (int x = from; x <= high; ++x)
      if (x == from || reinterpret_cast<std::uintptr_t>(&holder.onFirst[a][x]) % 64 == 0)
        AskForLine(&holder.onFirst[a][x]);
  }
}

// Waits until the chunks before `need` are done, noting their winners and
// asking for block `block`'s terms in each; `known` counts those this thread
// has already seen done. Meanwhile it does again a needed chunk that stalls,
// sleeping in between. (Its block keeps the pass open.)
void AwaitChunks(ForceWork& w, int worker, std::uint32_t pass, int& known, int need, int winners[], int block) {
  for (int c = 0; c < std::min(known, need); ++c) FetchRowTerms(w, block, c, winners[c]);
  while (known < need) {
    const std::uint32_t progress = w.chunkProgress.Load();
    const std::uint32_t signal = w.chunk[known].done.load(std::memory_order_acquire);
    if (ChunkDoneIn(signal, pass)) {
      winners[known] = ChunkWinner(signal);
      FetchRowTerms(w, block, known, winners[known]);
      ++known;
      continue;
    }
    const std::int64_t now = SteadyNs();
    if (TakeAgainIfStalled(w, known, pass, now)) {
      DoChunk(w, known, worker, pass);
      continue;
    }
    const std::int64_t wake = std::max(StalledAt(w, known) - now, LeastSleepNs);
    w.chunkProgress.AwaitChangeFor(progress, WaitSpin, std::chrono::nanoseconds(wake));
  }
}

// Finishes the sums of the taons of block `block` from the winners' lists,
// each column sum with the terms of the taon's row in ascending order, as
// RunAlone sums them, and moves the taons.
void SumAndMoveBlock(ForceWork& w, int block, const int winners[], bool& nonFinite) {
  const ChunkInputs& in = w.in;
  // Whose lists hold each column: its chunk's winner's.
  const ThreadTerms* holder[MaxTaons];
  for (int x = w.blockFirst[block]; x < in.m; ++x) holder[x] = w.terms[winners[w.chunkOfColumn[x]]].get();
  for (int a = w.blockFirst[block]; a < w.blockEnd[block]; ++a) {
    Extended sum[3];
    for (int c = 0; c < 3; ++c) sum[c] = holder[a]->columnSum[a][c];
    for (int x = a + 1; x < in.m; ++x) {
      const TenByteTriple& t = holder[x]->onFirst[a][x];
      for (int c = 0; c < 3; ++c) sum[c] = sum[c] + LoadComponent(t, c);
    }
    for (int c = 0; c < 3; ++c) w.force[a][c] = sum[c];
    Move(w, a, nonFinite);
  }
}

// The whole pass on one thread. Visiting the pairs row by row hands each
// sum its terms in the order of its partners: taon b gets one term from each
// row a < b, rows in ascending order, and then the terms of its own row. So
// every sum is formed as it goes, and a taon moves once its row is done.
template <Formula F>
long long RunAlone(ForceWork& w, bool& nonFinite) {
  const ChunkInputs& in = w.in;
  PairBatch batch;
  for (int a = 0; a < in.m; ++a)
    for (int c = 0; c < 3; ++c) w.force[a][c] = 0;
  for (int a = 0; a < in.m; ++a) {
    FormBatch<F>(in, a, a + 1, in.m - 1 - a, batch);
    for (int c = 0; c < 3; ++c) {
      Extended sum = w.force[a][c];
      ComponentTerms<F>(in, batch, a, a + 1, in.m - 1 - a, c, [&](int i, Extended onA, Extended onB) {
        sum = sum + onA;
        w.force[a + 1 + i][c] = w.force[a + 1 + i][c] - onB;
      });
      w.force[a][c] = sum;
    }
    Move(w, a, nonFinite);
  }
  return batch.calls;
}

// Takes and does tasks until none is left. A chunk in hand may be done by
// another thread meanwhile (so its pass may be over: see DoChunk); a block
// in hand keeps the pass open until it is counted done, so the pass's own
// data may be read for it.
void RunTasks(ForceWork& w, int worker, std::uint32_t pass, TakenTask first) {
  int known = 0;
  int winners[MaxPairChunks];
  for (TakenTask taken = first; taken.task >= 0; taken = TakeTask(w, pass)) {
    if (taken.task < taken.chunks) {
      w.chunk[taken.task].takenNs.store(SteadyNs(), std::memory_order_relaxed);
      DoChunk(w, taken.task, worker, pass);
    } else {
      const int block = taken.task - taken.chunks;
      AwaitChunks(w, worker, pass, known, w.blockNeeds[block], winners, block);
      bool nonFinite = false;
      SumAndMoveBlock(w, block, winners, nonFinite);
      if (nonFinite) w.tally[worker].nonFinite = true;
      Report(w, worker);
      TaskDone(w);
    }
  }
}

}  // namespace

TakenTask TakeTask(ForceWork& w, std::uint32_t pass) {
  std::uint64_t word = w.claim.load(std::memory_order_acquire);
  for (;;) {
    const ClaimWord claim = ClaimWord::Of(word);
    if (claim.pass != pass || claim.next >= claim.tasks) return {-1, 0};
    if (w.claim.compare_exchange_weak(word, word + 1, std::memory_order_acquire, std::memory_order_acquire))
      return {claim.next, claim.chunks};
  }
}

// Floating-point flags and modes belong to each thread: a worker starts from
// the default environment with clear flags and reports what it raised. The
// calling thread already runs in the step's environment.
void PassJob(void* context, int worker, std::uint32_t pass) {
  ForceWork& w = *static_cast<ForceWork*>(context);
  if (worker != 0 && w.measureCpu.load(std::memory_order_relaxed)) CountCpuAtJoin(*w.terms[worker], pass);
  const TakenTask first = TakeTask(w, pass);
  if (first.task < 0) return;  // late: nothing left, and nothing else of the pass is read
  if (worker != 0) {
    std::fesetenv(FE_DFL_ENV);
  }
  // Only the caller takes the one task of a pass on one thread (it lays
  // the passes out itself).
  if (worker == 0 && w.threads == 1) {
    bool nonFinite = false;
    long long calls = 0;
    switch (w.in.s.formula) {
      case Formula::E: calls = RunAlone<Formula::E>(w, nonFinite); break;
      case Formula::PE: calls = RunAlone<Formula::PE>(w, nonFinite); break;
      case Formula::PES: calls = RunAlone<Formula::PES>(w, nonFinite); break;
    }
    w.tally[0].nonFinite = nonFinite;
    w.tally[0].calls = calls;
    TaskDone(w);
    return;
  }
  RunTasks(w, worker, pass, first);
}

void AwaitTasks(ForceWork& w, int tasks, std::chrono::nanoseconds spin) {
  for (;;) {
    const std::uint32_t done = w.tasksDone.Load();
    if (static_cast<int>(done) >= tasks) return;
    std::int64_t wake = std::numeric_limits<std::int64_t>::max();
    if (w.threads > 1 && HelpStalled(w, w.pass, wake)) continue;
    w.tasksDone.AwaitChangeFor(done, spin, wake == std::numeric_limits<std::int64_t>::max()
                                               ? std::chrono::nanoseconds::max()
                                               : std::chrono::nanoseconds(std::max(wake, LeastSleepNs)));
  }
}

int AbandonPass(ForceWork& w) {
  std::uint64_t word = w.claim.load(std::memory_order_relaxed);
  for (;;) {
    ClaimWord claim = ClaimWord::Of(word);
    // The pass ends at the tasks taken: no one takes another, and no one
    // does again a chunk that was never taken. So every chunk taken is done
    // in this pass before the caller goes on, which a thread that still
    // holds one relies on (DoChunk).
    const int taken = std::min(claim.next, claim.tasks);
    claim.tasks = taken;
    claim.next = taken;
    if (w.claim.compare_exchange_weak(word, claim.Word(), std::memory_order_relaxed)) return taken;
  }
}

}  // namespace orb::detail
