#include "dynamics/ForcePass.h"

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>

#include "dynamics/FloatFaultGuard.h"
#include "dynamics/PairBatch.h"
#include "dynamics/StepScene.h"

namespace orb::detail {

namespace {

// How long a block spins for the chunks it needs before it sleeps: a chunk
// in hand takes a few microseconds, unless its thread lost its core.
constexpr std::chrono::nanoseconds ChunkSpin{20'000};

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Moves taon a by its force, as the step's integration pass does: per axis
// the velocity first, then the position with the new velocity.
void Move(ForceWork& w, int a, bool& nonFinite) {
  const Extended damping = DampingFactor(w.s);
  const Extended* from = w.startNext[a];
  Extended* to = w.next[a];
  for (int c = 0; c < 3; ++c) {
    to[3 + c] = damping * (from[3 + c] + w.force[a][c] * w.dt);
    to[c] = from[c] + to[3 + c] * w.dt;
  }
  for (int v = 0; v < 6; ++v)
    if (!std::isfinite(to[v])) nonFinite = true;
}

// The whole pass on one thread. Visiting the pairs row by row hands each
// sum its terms in the order of its partners: taon b gets one term from each
// row a < b, rows in ascending order, and then the terms of its own row. So
// every sum is formed as it goes, and a taon moves once its row is done.
template <Formula F>
void RunAlone(ForceWork& w, bool& nonFinite) {
  PairBatch batch;
  for (int a = 0; a < w.m; ++a)
    for (int c = 0; c < 3; ++c) w.force[a][c] = 0;
  for (int a = 0; a < w.m; ++a) {
    FormBatch<F>(w, a, a + 1, w.m - 1 - a, batch);
    for (int c = 0; c < 3; ++c) {
      Extended sum = w.force[a][c];
      ComponentTerms<F>(w, batch, a, a + 1, w.m - 1 - a, c, [&](int i, Extended onA, Extended onB) {
        sum = sum + onA;
        w.force[a + 1 + i][c] = w.force[a + 1 + i][c] - onB;
      });
      w.force[a][c] = sum;
    }
    Move(w, a, nonFinite);
  }
}

// The pairs of one chunk into the pass's term lists, row segment by row
// segment.
template <Formula F>
void VisitChunk(ForceWork& w, int chunk) {
  PairBatch batch;
  const int end = w.chunkBegin[chunk + 1];
  for (int a = w.chunkRow[chunk], p = w.chunkBegin[chunk]; p < end; ++a) {
    const int first = a + 1 + (p - w.rowStart[a]);
    const int count = std::min(w.m - first, end - p);
    FormBatch<F>(w, a, first, count, batch);
    const int ga = w.group[a];
    const bool unlike[4] = {false, !w.law.alike[ga][1], !w.law.alike[ga][2], !w.law.alike[ga][3]};
    for (int c = 0; c < 3; ++c)
      ComponentTerms<F>(w, batch, a, first, count, c, [&](int i, Extended onA, Extended onB) {
        w.onFirst[p + i][c] = onA;
        if (unlike[w.group[first + i]]) w.onSecond[p + i][c] = onB;
      });
    p += count;
  }
}

// Waits until the chunks before `need` are done; `known` counts those this
// thread has already seen done.
void AwaitChunks(const ForceWork& w, int& known, int need) {
  while (known < need) {
    const std::uint32_t seen = w.chunkDone[known].Load();
    if (seen == w.pass)
      ++known;
    else
      w.chunkDone[known].AwaitChange(seen, ChunkSpin);
  }
}

// Sums the forces of the taons of block `block` from the stored terms,
// partners in ascending order as RunAlone sums them, and moves the taons.
void SumAndMoveBlock(ForceWork& w, int block, bool& nonFinite) {
  for (int a = w.blockBegin[block]; a < w.blockBegin[block + 1]; ++a) {
    Extended sum[3] = {0, 0, 0};
    // Partners before a: a is the second taon of the pair (b, a), in row b.
    for (int b = 0; b < a; ++b) {
      const int p = w.rowStart[b] + (a - b - 1);
      const Extended* t = w.law.alike[w.group[b]][w.group[a]] ? w.onFirst[p] : w.onSecond[p];
      for (int c = 0; c < 3; ++c) sum[c] = sum[c] - t[c];
    }
    // Partners after a, in a's own row.
    for (int p = w.rowStart[a]; p < w.rowStart[a + 1]; ++p)
      for (int c = 0; c < 3; ++c) sum[c] = sum[c] + w.onFirst[p][c];
    for (int c = 0; c < 3; ++c) w.force[a][c] = sum[c];
    Move(w, a, nonFinite);
  }
}

template <Formula F>
void RunTasks(ForceWork& w, bool& nonFinite) {
  const int total = w.chunks + w.blocks;
  int known = 0;
  for (int task = w.nextTask.fetch_add(1, std::memory_order_relaxed); task < total;
       task = w.nextTask.fetch_add(1, std::memory_order_relaxed)) {
    if (task < w.chunks) {
      VisitChunk<F>(w, task);
      w.chunkDone[task].Store(w.pass);
    } else {
      const int block = task - w.chunks;
      AwaitChunks(w, known, w.blockNeeds[block]);
      SumAndMoveBlock(w, block, nonFinite);
    }
    if (w.tasksDone.fetch_add(1, std::memory_order_acq_rel) + 1 == total)
      w.finishedNs.store(NowNs(), std::memory_order_relaxed);
  }
}

template <Formula F>
void RunShare(ForceWork& w, bool& nonFinite) {
  if (w.threads == 1) {
    RunAlone<F>(w, nonFinite);
    w.finishedNs.store(NowNs(), std::memory_order_relaxed);
  } else {
    RunTasks<F>(w, nonFinite);
  }
}

bool SameSettings(const LawSettings& a, const LawSettings& b) {
  return a.formula == b.formula && a.LeaveOutT1 == b.LeaveOutT1 && a.LeaveOutT2 == b.LeaveOutT2 &&
         a.LeaveOutT3 == b.LeaveOutT3 && a.mode == b.mode;
}

// The state's next-step values of taon k in the order of ForceWork::startNext.
void ReadNext(const Global& g, int k, Extended out[6]) {
  out[0] = g.XNext[k];
  out[1] = g.YNext[k];
  out[2] = g.ZNext[k];
  out[3] = g.UNext[k];
  out[4] = g.VNext[k];
  out[5] = g.WNext[k];
}

}  // namespace

// Rough cost of one pair visit (three library calls for "E" and "PE", up to
// some thirty for "PES").
int PairCostNs(const LawSettings& s) {
  switch (s.formula) {
    case Formula::E:
    case Formula::PE: return 170;
    case Formula::PES:
      return 80 + (s.LeaveOutT1 ? 0 : 250) + (s.LeaveOutT2 ? 0 : 450) + (s.LeaveOutT3 ? 0 : 1300);
  }
  return 1000;
}

int PairCountOf(const Global& g) {
  int present = 0;
  for (int k = 1, last = std::min(g.TaonCount, MaxTaons); k <= last; ++k) present += g.TaonPresent[k] != 0;
  return present * (present - 1) / 2;
}

void PreparePass(ForceWork& w, const Global& g, const LawSettings& s) {
  const int n = g.TaonCount;
  const int last = std::min(n, MaxTaons);
  w.taonCount = n;
  w.s = s;
  w.dt = g.Dt;
  w.m = 0;
  bool used[4] = {};
  for (int k = 1; k <= MaxTaons; ++k) w.taonPresent[k] = k <= last && g.TaonPresent[k] != 0;
  for (int k = 1; k <= last; ++k) {
    if (!w.taonPresent[k]) continue;
    const int a = w.m++;
    w.taon[a] = k;
    w.pos[0][a] = g.X[k];
    w.pos[1][a] = g.Y[k];
    w.pos[2][a] = g.Z[k];
    ReadNext(g, k, w.startNext[a]);
    w.group[a] = static_cast<std::uint8_t>(GroupOf(k, n));
    w.odd[a] = static_cast<std::uint8_t>(k % 2);
    used[w.group[a]] = true;
  }
  for (int group = 1; group <= 3; ++group) w.parameters[group] = ParametersOfGroup(g, group);
  // A group exerts a force only where another taon is present to feel it.
  if (w.m < 2) used[1] = used[2] = used[3] = false;
  FormLawConstants(g, s, used, w.law);
  w.formingFlags = 0;

  w.rowStart[0] = 0;
  for (int a = 0; a < w.m; ++a) w.rowStart[a + 1] = w.rowStart[a] + (w.m - 1 - a);
  w.pairCount = w.rowStart[w.m];
}

// Chunks shrink as the list goes on (each takes a share of what is left), so
// that threads take large chunks while much is left and the last ones end
// nearly together. Blocks are a few taons each.
void PlanTasks(ForceWork& w, int threads) {
  w.threads = std::clamp(threads, 1, MaxStepThreads);
  w.chunks = 0;
  w.blocks = 0;
  ++w.pass;
  w.nextTask.store(0, std::memory_order_relaxed);
  w.tasksDone.store(0, std::memory_order_relaxed);
  for (int t = 0; t < w.threads; ++t) w.tally[t] = WorkerTally{};
  if (w.threads == 1) return;

  constexpr int MinChunk = 8;
  int begin = 0, row = 0;
  while (begin < w.pairCount) {
    const int left = w.pairCount - begin;
    int size = std::max(MinChunk, (left + 2 * w.threads - 1) / (2 * w.threads));
    if (w.chunks == MaxPairChunks - 1 || size > left) size = left;
    while (w.rowStart[row + 1] <= begin) ++row;
    w.chunkBegin[w.chunks] = begin;
    w.chunkRow[w.chunks] = row;
    ++w.chunks;
    begin += size;
  }
  w.chunkBegin[w.chunks] = w.pairCount;

  const int perBlock = std::max(1, (w.m + 3 * w.threads - 1) / (3 * w.threads));
  int needs = 0;
  for (int a = 0; a < w.m; a += perBlock) {
    const int end = std::min(w.m, a + perBlock);
    // The rows up to the block's last taon end at pair rowStart[end].
    while (needs < w.chunks && w.chunkBegin[needs] < w.rowStart[end]) ++needs;
    w.blockBegin[w.blocks] = a;
    w.blockNeeds[w.blocks] = needs;
    ++w.blocks;
  }
  w.blockBegin[w.blocks] = w.m;
}

// Floating-point flags and modes belong to each thread: a worker starts from
// the default environment with clear flags and reports what it raised. The
// calling thread already runs in the step's environment.
void PassJob(void* context, int worker) {
  ForceWork& w = *static_cast<ForceWork*>(context);
  if (worker != 0) std::fesetenv(FE_DFL_ENV);
  bool nonFinite = false;
  switch (w.s.formula) {
    case Formula::E: RunShare<Formula::E>(w, nonFinite); break;
    case Formula::PE: RunShare<Formula::PE>(w, nonFinite); break;
    case Formula::PES: RunShare<Formula::PES>(w, nonFinite); break;
  }
  WorkerTally& tally = w.tally[worker];
  tally.nonFinite = tally.nonFinite || nonFinite;
  if (worker != 0) tally.flags = std::fetestexcept(FloatFaultGuard::FaultFlags);
}

void AbandonPass(ForceWork& w) { w.nextTask.store(w.chunks + w.blocks, std::memory_order_relaxed); }

bool SameForceInputs(const ForceWork& w, const Global& g, const LawSettings& s) {
  if (g.TaonCount != w.taonCount || !SameSettings(s, w.s)) return false;
  const int last = std::min(g.TaonCount, MaxTaons);
  for (int k = 1; k <= last; ++k)
    if ((g.TaonPresent[k] != 0) != w.taonPresent[k]) return false;
  for (int a = 0; a < w.m; ++a) {
    const int k = w.taon[a];
    if (!(SameBits(g.X[k], w.pos[0][a]) && SameBits(g.Y[k], w.pos[1][a]) && SameBits(g.Z[k], w.pos[2][a])))
      return false;
  }
  for (int group = 1; group <= 3; ++group)
    if (!SameBits(ParametersOfGroup(g, group), w.parameters[group])) return false;
  return true;
}

bool SameMotionInputs(const ForceWork& w, const Global& g, const LawSettings& s) {
  if (s.Cool != w.s.Cool || !SameBits(g.Dt, w.dt)) return false;
  for (int a = 0; a < w.m; ++a) {
    Extended now[6];
    ReadNext(g, w.taon[a], now);
    for (int v = 0; v < 6; ++v)
      if (!SameBits(now[v], w.startNext[a][v])) return false;
  }
  return true;
}

void MoveFromState(ForceWork& w, const Global& g, const LawSettings& s) {
  w.s.Cool = s.Cool;
  w.dt = g.Dt;
  bool nonFinite = false;
  for (int a = 0; a < w.m; ++a) {
    ReadNext(g, w.taon[a], w.startNext[a]);
    Move(w, a, nonFinite);
  }
  for (int t = 0; t < w.threads; ++t) w.tally[t].nonFinite = false;
  w.tally[0].nonFinite = nonFinite;
}

bool PassFailed(const ForceWork& w) {
  if (w.formingFlags != 0) return true;
  for (int t = 0; t < w.threads; ++t)
    if (w.tally[t].nonFinite || w.tally[t].flags != 0) return true;
  return false;
}

void Publish(const ForceWork& w, Global& g) {
  for (int a = 0; a < w.m; ++a) {
    const int k = w.taon[a];
    const Extended* v = w.next[a];
    g.XNext[k] = g.X[k] = g.PlotX[k] = v[0];
    g.YNext[k] = g.Y[k] = g.PlotY[k] = v[1];
    g.ZNext[k] = g.Z[k] = g.PlotZ[k] = v[2];
    g.UNext[k] = g.U[k] = v[3];
    g.VNext[k] = g.V[k] = v[4];
    g.WNext[k] = g.W[k] = v[5];
  }
}

}  // namespace orb::detail
