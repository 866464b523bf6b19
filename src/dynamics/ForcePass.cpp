#include "dynamics/ForcePass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dynamics/FloatFaultGuard.h"
#include "dynamics/StepScene.h"

namespace orb::detail {

namespace {

bool SameSettings(const LawSettings& a, const LawSettings& b) {
  return a.formula == b.formula && a.LeaveOutT1 == b.LeaveOutT1 && a.LeaveOutT2 == b.LeaveOutT2 &&
         a.LeaveOutT3 == b.LeaveOutT3 && a.mode == b.mode;
}

// The state's next-step values of taon k in the order of ForceWork::startNext.
TaonArray<Extended> Global::* const NextArrays[6] = {&Global::XNext, &Global::YNext, &Global::ZNext,
                                                            &Global::UNext, &Global::VNext, &Global::WNext};

// Copies an Extended with its padding: a plain move of its 16 bytes, where
// an assignment would load and store it through the x87 registers.
inline void CopyValue(Extended& to, const Extended& from) { std::memcpy(&to, &from, sizeof(Extended)); }

void ReadNext(const Global& g, int k, Extended out[6]) {
  for (int v = 0; v < 6; ++v) CopyValue(out[v], (g.*NextArrays[v])[k]);
}

// Chunks shrink as the list goes on (each takes a share of what is left, in
// whole columns), so that threads take large chunks while much is left and
// the last ones end nearly together; blocks are at most one a thread. The layout
// depends only on the number of taons present and the thread count, so it is
// made again only when one of these changed.
void LayOutTasks(ForceWork& w) {
  constexpr int MinChunk = 8;
  ChunkInputs& in = w.in;
  const std::uint64_t key = static_cast<std::uint64_t>(in.m) | static_cast<std::uint64_t>(w.threads) << 8;
  if (key == w.layoutKey) return;
  w.layoutKey = key;
  in.chunks = 0;
  w.blocks = 0;
  int left = w.pairCount;
  for (int x = in.m - 1; x >= 0;) {
    const int target = std::max(MinChunk, (left + 2 * w.threads - 1) / (2 * w.threads));
    in.chunkColumn[in.chunks] = x;
    int size = 0;
    // Column x holds x pairs; the last chunk takes what is left.
    do {
      size += x;
      w.chunkOfColumn[x] = static_cast<std::uint8_t>(in.chunks);
      --x;
    } while (x >= 0 && (size < target || in.chunks == MaxPairChunks - 1));
    if (x == 0) {  // column 0 has no pairs: it goes with the chunk before
      w.chunkOfColumn[0] = static_cast<std::uint8_t>(in.chunks);
      x = -1;
    }
    left -= size;
    ++in.chunks;
  }
  in.chunkColumn[in.chunks] = -1;
  // Signals of an earlier layout name other columns.
  for (auto& chunk : w.chunk) chunk.done.store(0, std::memory_order_relaxed);

  // The row of taon a lies in the columns after a, and a's column sum in its
  // own column: a block needs the chunks up to the one holding the column of
  // its first taon. A block's work is its rows' terms, fetched from other
  // threads' lists, and the move of each taon (some twelve terms' worth: its
  // next-step values read from the caller's state, and fifteen values
  // published into it). The blocks are taken once the chunks are, as threads
  // come free, so there is one a thread (a thread that took two would end the
  // pass a block later): the blocks of the first taons, whose rows are long
  // and which wait for the last chunks, are a taon or two, the others more.
  // The threads come free from their last chunks one after another, some
  // tenths of a microsecond apart, so each block is given a little less work
  // than the one before (ShareStep), and they end together. Taon a goes to
  // the block whose share holds the middle of a's work, counted from the last
  // taon. Costs in terms (bench/README.md gives the trace they come from).
  constexpr long long MoveCost = 12, ShareStep = 6;
  const long long threads = w.threads;
  const long long total = w.pairCount + MoveCost * in.m;
  // The last block keeps at least half an equal share.
  const long long step = std::min(ShareStep, total / (threads * (threads - 1)));
  const long long firstShare = total / threads + step * (threads - 1) / 2;
  const auto twiceBefore = [&](long long k) { return 2 * k * firstShare - step * k * (k - 1); };
  // The block from k on whose share holds the work at half of twiceAt.
  const auto blockAt = [&](long long k, long long twiceAt) {
    while (k < threads - 1 && twiceBefore(k + 1) <= twiceAt) ++k;
    return k;
  };
  long long before = 0, block = 0;  // the work of the taons after a, and a's block
  int end = in.m;
  for (int a = in.m - 1; a >= 0; --a) {
    const long long cost = in.m - 1 - a + MoveCost;
    block = blockAt(block, 2 * before + cost);
    before += cost;
    // Taon a is its block's first when taon a - 1 goes to another.
    if (a > 0 && blockAt(block, 2 * before + in.m - a + MoveCost) == block) continue;
    w.blockFirst[w.blocks] = a;
    w.blockEnd[w.blocks] = end;
    w.blockNeeds[w.blocks] = w.chunkOfColumn[a] + 1;
    ++w.blocks;
    end = a;
  }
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

void MakeThreadTerms(ForceWork& w, int threads) {
  for (int t = 0; t < std::min(threads, MaxStepThreads); ++t)
    if (!w.terms[t]) w.terms[t] = std::make_unique<ThreadTerms>();
}

namespace {

TaonArray<Extended> Global::* const PositionArrays[3] = {&Global::X, &Global::Y, &Global::Z};

// Stores `from` into `to` only where the bytes differ (of a value without
// padding, or whose padding is as stable as the value: Dt). What the workers
// read of a pass and the caller writes before it mostly stays the same from
// one step to the next; left unwritten, it stays in the workers' caches, where
// every store would have taken it from all of them.
template <typename T>
void Keep(T& to, const T& from) {
  if (std::memcmp(&to, &from, sizeof(T)) != 0) std::memcpy(&to, &from, sizeof(T));
}

// PreparePass; for the step under way on `stepUnderWay` (g itself), with
// the positions read in place where the present taons are the first m, and
// publishing into it.
void Prepare(ForceWork& w, const Global& g, const LawSettings& s, Global* stepUnderWay) {
  ChunkInputs& in = w.in;
  const int n = g.TaonCount;
  const int last = std::min(n, MaxTaons);
  const bool sameSettings = SameSettings(in.s, s);
  if (!sameSettings || in.s.Cool != s.Cool) in.s = s;
  Keep(w.dt, g.Dt);
  // The taon list and the groups in use change only with the taons present.
  const bool sameTaons =
      n == w.taonCount && std::memcmp(w.presentSeen, g.TaonPresent.data(), sizeof w.presentSeen) == 0;
  if (!sameTaons) {
    w.taonCount = n;
    std::memcpy(w.presentSeen, g.TaonPresent.data(), sizeof w.presentSeen);
    int m = 0;
    bool used[4] = {};
    for (int k = 1; k <= MaxTaons; ++k) Keep(w.taonPresent[k], k <= last && g.TaonPresent[k] != 0);
    for (int k = 1; k <= last; ++k) {
      if (!w.taonPresent[k]) continue;
      const int a = m++;
      Keep(w.taon[a], k);
      Keep(in.group[a], static_cast<std::uint8_t>(GroupOf(k, n)));
      Keep(in.odd[a], static_cast<std::uint8_t>(k % 2));
      used[in.group[a]] = true;
    }
    Keep(in.m, m);
    // A group exerts a force only where another taon is present to feel it.
    for (int group = 1; group <= 3; ++group) w.groupUsed[group] = used[group] && m >= 2;
  }
  const int m = in.m;
  // Present index a is taon a + 1 throughout when the last is taon m.
  const bool inPlace = stepUnderWay != nullptr && (m == 0 || w.taon[m - 1] == m);
  for (int c = 0; c < 3; ++c) {
    Keep(in.pos[c], inPlace ? &(g.*PositionArrays[c])[1] : static_cast<const Extended*>(in.posCopy[c]));
    if (!inPlace)
      for (int a = 0; a < m; ++a) CopyValue(in.posCopy[c][a], (g.*PositionArrays[c])[w.taon[a]]);
  }
  bool sameParameters = true;
  for (int group = 1; group <= 3; ++group) {
    const GroupParameters p = ParametersOfGroup(g, group);
    if (!SameBits(p, w.parameters[group])) {
      w.parameters[group] = p;
      sameParameters = false;
    }
  }
  // The law's constants depend on the settings, the parameters and the
  // groups in use alone; formed again when one of these changed, or when
  // the last forming met a fault flag (so that it raises it again).
  if (!(sameSettings && sameTaons && sameParameters && w.lawFormedClean)) {
    // Formed apart, from zeros, so that the same constants have the same bytes.
    std::memset(&w.formedLaw, 0, sizeof w.formedLaw);
    FormLawConstants(g, s, w.groupUsed, w.formedLaw);
    Keep(in.law, w.formedLaw);
    w.lawFormedClean = !FloatFaultGuard::Faulted();
  }
  Keep(w.formingFlags, 0);
  Keep(w.pairCount, m * (m - 1) / 2);
  Keep(w.nextSource, &g);
  Keep(w.publishTo, stepUnderWay);
}

}  // namespace

void PreparePass(ForceWork& w, const Global& g, const LawSettings& s) { Prepare(w, g, s, nullptr); }

void PrepareStepPass(ForceWork& w, Global& g, const LawSettings& s) { Prepare(w, g, s, &g); }

void CopyMotionInputs(ForceWork& w, const Global& g) {
  for (int a = 0; a < w.in.m; ++a) ReadNext(g, w.taon[a], w.startNext[a]);
  w.nextSource = nullptr;
}

void PlanTasks(ForceWork& w, int threads) {
  w.threads = std::clamp(threads, 1, MaxStepThreads);
  // The chunk signals hold the pass number's low bits, 0 for none: when
  // these come round (the number itself too), the signals are cleared and
  // that number is skipped, so that no signal names an earlier pass.
  if ((++w.pass & PassBits) == 0) {
    for (auto& chunk : w.chunk) chunk.done.store(0, std::memory_order_relaxed);
    ++w.pass;
  }
  w.tasksDone.Reset(0);
  if (w.reported.load(std::memory_order_relaxed)) {
    for (auto& tally : w.tally) tally = WorkerTally{};
    w.reported.store(false, std::memory_order_relaxed);
  }
  if (w.threads > 1) {
    // The chunks' signals name the pass they were written in, so they need
    // no reset here.
    LayOutTasks(w);
  } else {
    w.layoutKey = 0;
    w.in.chunks = 0;
    w.blocks = 0;
    // One thread moves every taon before it publishes any: the caller
    // publishes after the pass.
    w.publishTo = nullptr;
  }
  // Last: from here on threads of this pass may take tasks.
  w.claim.store(ClaimWord{w.pass, w.threads == 1 ? 0 : w.in.chunks, TaskCount(w), 0}.Word(), std::memory_order_seq_cst);
}

bool SameForceInputs(const ForceWork& w, const Global& g, const LawSettings& s) {
  if (g.TaonCount != w.taonCount || !SameSettings(s, w.in.s)) return false;
  const int last = std::min(g.TaonCount, MaxTaons);
  for (int k = 1; k <= last; ++k)
    if ((g.TaonPresent[k] != 0) != w.taonPresent[k]) return false;
  for (int a = 0; a < w.in.m; ++a) {
    const int k = w.taon[a];
    if (!(SameBits(g.X[k], w.in.pos[0][a]) && SameBits(g.Y[k], w.in.pos[1][a]) && SameBits(g.Z[k], w.in.pos[2][a])))
      return false;
  }
  for (int group = 1; group <= 3; ++group)
    if (!SameBits(ParametersOfGroup(g, group), w.parameters[group])) return false;
  return true;
}

bool SameMotionInputs(const ForceWork& w, const Global& g, const LawSettings& s) {
  if (s.Cool != w.in.s.Cool || !SameBits(g.Dt, w.dt)) return false;
  for (int a = 0; a < w.in.m; ++a)
    for (int v = 0; v < 6; ++v)
      if (!SameBits((g.*NextArrays[v])[w.taon[a]], w.startNext[a][v])) return false;
  return true;
}

// Per axis the velocity first, then the position with the new velocity.
void Move(ForceWork& w, int a, bool& nonFinite) {
  const Extended damping = DampingFactor(w.in.s);
  Extended read[6];
  if (w.nextSource != nullptr) ReadNext(*w.nextSource, w.taon[a], read);
  const Extended* from = w.nextSource != nullptr ? read : w.startNext[a];
  Extended* to = w.next[a];
  for (int c = 0; c < 3; ++c) {
    to[3 + c] = damping * (from[3 + c] + w.force[a][c] * w.dt);
    to[c] = from[c] + to[3 + c] * w.dt;
  }
  for (int v = 0; v < 6; ++v)
    if (!std::isfinite(to[v])) nonFinite = true;
}

void MoveFromState(ForceWork& w, const Global& g, const LawSettings& s) {
  w.in.s.Cool = s.Cool;
  CopyValue(w.dt, g.Dt);
  w.nextSource = &g;
  bool nonFinite = false;
  for (int a = 0; a < w.in.m; ++a) Move(w, a, nonFinite);
  // The motion is this one's alone; the threads' fault flags stay.
  if (w.reported.load(std::memory_order_relaxed))
    for (auto& tally : w.tally) tally.nonFinite = false;
  w.tally[0].nonFinite = nonFinite;
  if (nonFinite) w.reported.store(true, std::memory_order_relaxed);
}

bool PassFailed(const ForceWork& w) {
  if (w.formingFlags != 0) return true;
  if (!w.reported.load(std::memory_order_relaxed)) return false;
  for (int t = 0; t < w.threads; ++t)
    if (w.tally[t].nonFinite || w.tally[t].flags != 0) return true;
  return false;
}

namespace {

// The arrays a taon is published into, in the order of ForceWork::replaced,
// and which of the pass's next-step values goes into each.
TaonArray<Extended> Global::* const PublishedArrays[15] = {
    &Global::X,     &Global::Y,     &Global::Z,     &Global::U,     &Global::V,
    &Global::W,     &Global::XNext, &Global::YNext, &Global::ZNext, &Global::UNext,
    &Global::VNext, &Global::WNext, &Global::PlotX, &Global::PlotY, &Global::PlotZ};
constexpr int PublishedValue[15] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2};

void PublishInto(const ForceWork& w, int a, Global& g) {
  const int k = w.taon[a];
  for (int i = 0; i < 15; ++i) CopyValue((g.*PublishedArrays[i])[k], w.next[a][PublishedValue[i]]);
}

}  // namespace

void Publish(const ForceWork& w, Global& g) {
  for (int a = 0; a < w.in.m; ++a) PublishInto(w, a, g);
}

void PublishTaon(ForceWork& w, int a) {
  Global& g = *w.publishTo;
  const int k = w.taon[a];
  for (int i = 0; i < 15; ++i) CopyValue(w.replaced[a][i], (g.*PublishedArrays[i])[k]);
  PublishInto(w, a, g);
}

void FinishPublishing(const ForceWork& w, Global& g) {
  if (w.publishTo == nullptr) Publish(w, g);
}

void Unpublish(const ForceWork& w, Global& g) {
  if (w.publishTo == nullptr) return;
  for (int a = 0; a < w.in.m; ++a)
    for (int i = 0; i < 15; ++i) CopyValue((g.*PublishedArrays[i])[w.taon[a]], w.replaced[a][i]);
}

}  // namespace orb::detail
