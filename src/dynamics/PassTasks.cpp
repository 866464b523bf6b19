// The tasks of a pass (see ForcePass.h): taking them, doing a stalled chunk
// again, summing and moving the taons, and waiting for the end.

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <thread>

#include "dynamics/FloatFaultGuard.h"
#include "dynamics/ForcePass.h"
#include "dynamics/PairBatch.h"

namespace orb::detail {

namespace {

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// How long a thread waiting for a chunk spins at most before it sleeps, if
// it finds nothing to do again meanwhile.
constexpr std::int64_t LongestSpinNs = 400'000;

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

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

// Counts a task done, after its thread's report is written. Nothing of the
// pass may be read after: the caller may start the next one at once.
void TaskDone(ForceWork& w) { w.tasksDone.Increment(); }

void Report(ForceWork& w, int worker) {
  if (worker != 0) w.tally[worker].flags = std::fetestexcept(FloatFaultGuard::FaultFlags);
}

// The pairs of one chunk into a thread's term lists, row segment by row
// segment.
template <Formula F>
void VisitChunk(const ChunkInputs& in, ThreadTerms& out, int chunk) {
  PairBatch batch;
  const int end = in.chunkBegin[chunk + 1];
  for (int a = in.chunkRow[chunk], p = in.chunkBegin[chunk]; p < end; ++a) {
    const int first = a + 1 + (p - in.rowStart[a]);
    const int count = std::min(in.m - first, end - p);
    FormBatch<F>(in, a, first, count, batch);
    const int ga = in.group[a];
    const bool unlike[4] = {false, !in.law.alike[ga][1], !in.law.alike[ga][2], !in.law.alike[ga][3]};
    for (int c = 0; c < 3; ++c)
      ComponentTerms<F>(in, batch, a, first, count, c, [&](int i, Extended onA, Extended onB) {
        out.onFirst[p + i][c] = onA;
        if (unlike[in.group[first + i]]) out.onSecond[p + i][c] = onB;
      });
    p += count;
  }
}

// Visits a chunk (taken, or taken again after it stalled) and makes it the
// chunk's result unless another thread finished it first. Since a chunk may
// be done by another thread while this one holds it, the pass may be over
// meanwhile: this reads nothing shared but its own copy of the inputs and
// atomics.
void DoChunk(ForceWork& w, int chunk, int worker, std::uint32_t pass) {
  const ChunkInputs* in = InputsFor(w, worker, pass);
  if (in == nullptr) return;
  switch (in->s.formula) {
    case Formula::E: VisitChunk<Formula::E>(*in, *w.terms[worker], chunk); break;
    case Formula::PE: VisitChunk<Formula::PE>(*in, *w.terms[worker], chunk); break;
    case Formula::PES: VisitChunk<Formula::PES>(*in, *w.terms[worker], chunk); break;
  }
  // Only over "laid out in this pass": a thread of a pass long over, whose
  // chunk was laid out again since, changes nothing.
  std::uint32_t expected = ChunkLaidOut(pass);
  if (w.chunk[chunk].done.compare_exchange_strong(expected, ChunkDoneBy(pass, worker), std::memory_order_acq_rel)) {
    w.chunkProgress.Increment();
    Report(w, worker);
    TaskDone(w);
  }
}

// Chunk c of this pass is taken, not done, and was taken so long ago that
// its thread has most likely lost its core; this thread takes it again
// unless another already did. Taken chunks whose time is not yet written
// count as taken when the pass began.
bool TakeAgainIfStalled(ForceWork& w, int c, std::uint32_t pass, std::int64_t now) {
  ForceWork::ChunkState& state = w.chunk[c];
  if (ChunkDoneIn(state.done.load(std::memory_order_acquire), pass)) return false;
  const std::int64_t taken = std::max(state.takenNs.load(std::memory_order_relaxed), w.startedNs);
  if (now - taken < w.stallNs[c]) return false;
  std::uint32_t helped = state.helped.load(std::memory_order_relaxed);
  return helped != pass && state.helped.compare_exchange_strong(helped, pass, std::memory_order_relaxed);
}

// Does again one stalled chunk among those taken so far (the caller's help
// while it waits for the end of its pass); true when it did one.
bool HelpStalled(ForceWork& w, std::uint32_t pass) {
  const std::int64_t now = NowNs();
  const ClaimWord claim = ClaimWord::Of(w.claim.load(std::memory_order_acquire));
  for (int c = 0, taken = std::min(claim.next, claim.chunks); c < taken; ++c)
    if (TakeAgainIfStalled(w, c, pass, now)) {
      DoChunk(w, c, 0, pass);
      return true;
    }
  return false;
}

// Waits until the chunks before `need` are done, noting their winners;
// `known` counts those this thread has already seen done. Meanwhile it does
// again a needed chunk that stalls. (Its block keeps the pass open.)
void AwaitChunks(ForceWork& w, int worker, std::uint32_t pass, int& known, int need, int winners[]) {
  std::int64_t since = 0;
  for (unsigned round = 0; known < need; ++round) {
    const std::uint32_t progress = w.chunkProgress.Load();
    const std::uint32_t signal = w.chunk[known].done.load(std::memory_order_acquire);
    if (ChunkDoneIn(signal, pass)) {
      winners[known++] = ChunkWinner(signal);
      since = 0;
      continue;
    }
    Relax();
    if (round % 16 != 0) continue;
    const std::int64_t now = NowNs();
    if (since == 0) since = now;
    if (TakeAgainIfStalled(w, known, pass, now)) {
      DoChunk(w, known, worker, pass);
    } else if (now - since > std::max(LongestSpinNs, 2 * w.stallNs[known])) {
      w.chunkProgress.AwaitChange(progress, std::chrono::nanoseconds(0));
      since = 0;
    }
  }
}

// Sums the forces of the taons of block `block` from the winners' term
// lists, partners in ascending order as RunAlone sums them, and moves the
// taons.
void SumAndMoveBlock(ForceWork& w, int block, const int winners[], bool& nonFinite) {
  const ChunkInputs& in = w.in;
  for (int a = w.blockBegin[block]; a < w.blockBegin[block + 1]; ++a) {
    // The terms before a lie one in each row, most in other threads' caches:
    // asking for them all first lets the processor fetch them side by side.
    for (int b = 0; b < a; ++b) {
      const int p = in.rowStart[b] + (a - b - 1);
      __builtin_prefetch(w.terms[winners[w.chunkOfPair[p]]]->onFirst[p]);
    }
    Extended sum[3] = {0, 0, 0};
    // Partners before a: a is the second taon of the pair (b, a), in row b.
    for (int b = 0; b < a; ++b) {
      const int p = in.rowStart[b] + (a - b - 1);
      const ThreadTerms& terms = *w.terms[winners[w.chunkOfPair[p]]];
      const Extended* t = in.law.alike[in.group[b]][in.group[a]] ? terms.onFirst[p] : terms.onSecond[p];
      for (int c = 0; c < 3; ++c) sum[c] = sum[c] - t[c];
    }
    // Partners after a, in a's own row.
    for (int p = in.rowStart[a]; p < in.rowStart[a + 1]; ++p) {
      const Extended* t = w.terms[winners[w.chunkOfPair[p]]]->onFirst[p];
      for (int c = 0; c < 3; ++c) sum[c] = sum[c] + t[c];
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

// Takes and does tasks until none is left. A chunk in hand may be done by
// another thread meanwhile (so its pass may be over: see DoChunk); a block
// in hand keeps the pass open until it is counted done, so the pass's own
// data may be read for it.
void RunTasks(ForceWork& w, int worker, std::uint32_t pass, TakenTask first) {
  int known = 0;
  int winners[MaxPairChunks];
  for (TakenTask taken = first; taken.task >= 0; taken = TakeTask(w, pass)) {
    if (taken.task < taken.chunks) {
      w.chunk[taken.task].takenNs.store(NowNs(), std::memory_order_relaxed);
      DoChunk(w, taken.task, worker, pass);
    } else {
      const int block = taken.task - taken.chunks;
      AwaitChunks(w, worker, pass, known, w.blockNeeds[block], winners);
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
    w.tally[0].nonFinite = nonFinite;
    TaskDone(w);
    return;
  }
  RunTasks(w, worker, pass, first);
}

void AwaitTasks(ForceWork& w, int tasks, std::chrono::nanoseconds spin) {
  std::int64_t since = 0;
  for (unsigned round = 0;; ++round) {
    const std::uint32_t done = w.tasksDone.Load();
    if (static_cast<int>(done) >= tasks) return;
    Relax();
    if (round % 16 != 0) continue;
    const std::int64_t now = NowNs();
    if (since == 0) since = now;
    if (w.threads > 1 && HelpStalled(w, w.pass)) {
      since = 0;
    } else if (now - since > std::max({spin.count(), LongestSpinNs, 2 * w.longestStallNs})) {
      w.tasksDone.AwaitChange(done, std::chrono::nanoseconds(0));
      since = 0;
    }
  }
}

int AbandonPass(ForceWork& w) {
  std::uint64_t word = w.claim.load(std::memory_order_relaxed);
  for (;;) {
    ClaimWord claim = ClaimWord::Of(word);
    const int taken = std::min(claim.next, claim.tasks);
    claim.next = claim.tasks;
    if (w.claim.compare_exchange_weak(word, claim.Word(), std::memory_order_relaxed)) return taken;
  }
}

}  // namespace orb::detail
