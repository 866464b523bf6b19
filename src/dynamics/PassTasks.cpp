// The tasks of a pass (see ForcePass.h): taking them, visiting the chunks,
// summing and moving the taons, and waiting for the end.

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cstdint>

#include "dynamics/FloatFaultGuard.h"
#include "dynamics/ForcePass.h"
#include "dynamics/PairBatch.h"

namespace orb::detail {

namespace {

// How long a thread waiting within a pass spins before it blocks: about what
// a last chunk takes, so that the usual wait ends without a wake-up and a
// long one (the thread holding the chunk lost its processor) leaves the
// processor to it.
constexpr std::chrono::nanoseconds WaitSpin{20'000};

// Writes the thread's report, if it has one, and counts its tasks done,
// once it has taken its last. Nothing of the pass may be read after: the
// caller may start the next one at once. One count a thread, not one a task:
// every count is a write to the same line from another processor.
void CountDone(ForceWork& w, int worker, int tasks, bool nonFinite) {
  const int flags = worker == 0 ? 0 : std::fetestexcept(FloatFaultGuard::FaultFlags);
  if (flags != 0 || nonFinite) {
    w.tally[worker] = WorkerTally{flags, nonFinite};
    w.reported.store(true, std::memory_order_relaxed);
  }
  w.tasksDone.Advance(static_cast<std::uint32_t>(tasks));
}

// The columns of one chunk into a thread's lists: each column's sum and the
// terms on the first taons.
template <Formula F>
void VisitChunk(const ChunkInputs& in, ThreadTerms& out, int chunk) {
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
}

void DoChunk(ForceWork& w, int chunk, int worker) {
  switch (w.in.s.formula) {
    case Formula::E: VisitChunk<Formula::E>(w.in, *w.terms[worker], chunk); break;
    case Formula::PE: VisitChunk<Formula::PE>(w.in, *w.terms[worker], chunk); break;
    case Formula::PES: VisitChunk<Formula::PES>(w.in, *w.terms[worker], chunk); break;
  }
  // Sequentially consistent, so that a block about to block on the signal
  // either sees it or is seen by notify_all.
  std::atomic<std::uint32_t>& done = w.chunk[chunk].done;
  done.store(ChunkDoneBy(w.pass, worker), std::memory_order_seq_cst);
  done.notify_all();
}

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

// Waits until the chunks before `need` are done, noting who did them and
// asking for block `block`'s terms in each; `known` counts those this thread
// has already seen done. Every chunk before `need` is taken (chunks are
// taken before blocks), so the wait ends. It watches each chunk's own
// signal, which only that chunk's thread writes.
void AwaitChunks(ForceWork& w, int& known, int need, int doneBy[], int block) {
  // Chunks already done need no wait, and fetching their terms just before
  // the sums gains nothing.
  for (; known < need; ++known) {
    const std::uint32_t signal = w.chunk[known].done.load(std::memory_order_acquire);
    if (!ChunkDoneIn(signal, w.pass)) break;
    doneBy[known] = ChunkWinner(signal);
  }
  if (known >= need) return;
  for (int c = 0; c < known; ++c) FetchRowTerms(w, block, c, doneBy[c]);
  for (; known < need; ++known) {
    const std::atomic<std::uint32_t>& done = w.chunk[known].done;
    std::uint32_t signal = done.load(std::memory_order_acquire);
    while (!ChunkDoneIn(signal, w.pass)) signal = threads::AwaitChange(done, signal, WaitSpin);
    doneBy[known] = ChunkWinner(signal);
    FetchRowTerms(w, block, known, doneBy[known]);
  }
}

// Finishes the sums of the taons of block `block` from the lists of the
// threads that did the chunks, each column sum with the terms of the taon's
// row in ascending order, as RunAlone sums them, and moves the taons.
void SumAndMoveBlock(ForceWork& w, int block, const int doneBy[], bool& nonFinite) {
  const ChunkInputs& in = w.in;
  // Whose lists hold each column: its chunk's thread's.
  const ThreadTerms* holder[MaxTaons];
  for (int x = w.blockFirst[block]; x < in.m; ++x) holder[x] = w.terms[doneBy[w.chunkOfColumn[x]]].get();
  for (int a = w.blockFirst[block]; a < w.blockEnd[block]; ++a) {
    Extended sum[3];
    for (int c = 0; c < 3; ++c) sum[c] = holder[a]->columnSum[a][c];
    for (int x = a + 1; x < in.m; ++x) {
      const TenByteTriple& t = holder[x]->onFirst[a][x];
      for (int c = 0; c < 3; ++c) sum[c] = sum[c] + LoadComponent(t, c);
    }
    for (int c = 0; c < 3; ++c) w.force[a][c] = sum[c];
    Move(w, a, nonFinite);
    if (w.publishTo != nullptr) PublishTaon(w, a);
  }
}

// The whole pass on one thread. Visiting the pairs row by row hands each
// sum its terms in the order of its partners: taon b gets one term from each
// row a < b, rows in ascending order, and then the terms of its own row. So
// every sum is formed as it goes, and a taon moves once its row is done.
template <Formula F>
void RunAlone(ForceWork& w, bool& nonFinite) {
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
}

// Takes and does tasks until none is left. The tasks taken keep the pass
// open until they are counted done, so the pass's own data may be read for
// them.
void RunTasks(ForceWork& w, int worker, std::uint32_t pass, TakenTask first) {
  int known = 0, tasks = 0;
  bool nonFinite = false;
  int doneBy[MaxPairChunks];
  for (TakenTask taken = first; taken.task >= 0; taken = TakeTask(w, pass), ++tasks) {
    if (taken.task < taken.chunks) {
      DoChunk(w, taken.task, worker);
    } else {
      const int block = taken.task - taken.chunks;
      AwaitChunks(w, known, w.blockNeeds[block], doneBy, block);
      SumAndMoveBlock(w, block, doneBy, nonFinite);
    }
  }
  CountDone(w, worker, tasks, nonFinite);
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
  const TakenTask first = TakeTask(w, pass);
  if (first.task < 0) return;  // late: nothing left, and nothing else of the pass is read
  if (worker != 0) std::fesetenv(FE_DFL_ENV);
  // Only the caller takes the one task of a pass on one thread (it lays
  // the passes out itself).
  if (worker == 0 && w.threads == 1) {
    bool nonFinite = false;
    switch (w.in.s.formula) {
      case Formula::E: RunAlone<Formula::E>(w, nonFinite); break;
      case Formula::PE: RunAlone<Formula::PE>(w, nonFinite); break;
      case Formula::PES: RunAlone<Formula::PES>(w, nonFinite); break;
    }
    CountDone(w, 0, 1, nonFinite);
    return;
  }
  RunTasks(w, worker, pass, first);
}

void AwaitTasks(ForceWork& w, int tasks) {
  for (std::uint32_t done = w.tasksDone.Load(); static_cast<int>(done) < tasks;)
    done = w.tasksDone.AwaitChange(done, WaitSpin);
}

int AbandonPass(ForceWork& w) {
  std::uint64_t word = w.claim.load(std::memory_order_relaxed);
  for (;;) {
    ClaimWord claim = ClaimWord::Of(word);
    // The pass ends at the tasks taken: no one takes another. A block taken
    // waits only for chunks, which are taken before any block, so every
    // task taken gets done.
    const int taken = std::min(claim.next, claim.tasks);
    claim.tasks = taken;
    claim.next = taken;
    if (w.claim.compare_exchange_weak(word, claim.Word(), std::memory_order_relaxed)) return taken;
  }
}

}  // namespace orb::detail
