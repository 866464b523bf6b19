#include "dynamics/ForcePass.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "dynamics/FloatFaultGuard.h"
#include "dynamics/LawConstants.h"
#include "dynamics/PairLaw.h"
#include "dynamics/PairTerms.h"
#include "dynamics/StepThreads.h"
#include "dynamics/WorkerPool.h"

namespace orb {

namespace detail {

namespace {

constexpr int MaxPairs = MaxTaons * (MaxTaons - 1) / 2;
constexpr int MaxStepThreads = 16;

// Rough cost of one pair visit in nanoseconds (three or so library calls for
// "E" and "PE", up to some thirty for "PES"), and the least work worth handing
// to one more thread: waking a sleeping thread and waiting for it costs tens
// of microseconds.
int PairCostNs(const LawSettings& s) {
  switch (s.formula) {
    case Formula::E:
    case Formula::PE: return 230;
    case Formula::PES:
      return 80 + (s.LeaveOutT1 ? 0 : 250) + (s.LeaveOutT2 ? 0 : 450) + (s.LeaveOutT3 ? 0 : 1300);
  }
  return 1000;
}
constexpr int WorkPerThreadNs = 50000;

// The cores this process may run on.
int CoreCount() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

struct PairIndex {
  std::uint8_t i, j;  // taon numbers, i < j
};

// Everything one force pass works on; one instance, reused by every step.
// The pass reads its own copy of what it depends on in the state, so that a
// pass started ahead of its step (StartNextForcePass) runs on while the
// window's handlers change the state, and can be checked against it.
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

std::mutex passMutex;  // one force pass at a time; guards everything below
ForceWork work;
WorkerPool pool;
int threadSetting = 0;
int lastThreadCount = 1;
bool passAhead = false;  // a pass started by StartNextForcePass, not yet taken up
long long passesTakenUp = 0;

int ResolvedThreads() {
  static const int cores = CoreCount();
  return std::min(threadSetting >= 1 ? threadSetting : cores, MaxStepThreads);
}

// How many threads a pass over this many pairs is worth.
int ThreadsFor(int pairCount, const LawSettings& s) {
  const long long totalNs = static_cast<long long>(pairCount) * PairCostNs(s);
  return static_cast<int>(std::clamp<long long>(totalNs / WorkPerThreadNs, 1, ResolvedThreads()));
}

void VisitPair(ForceWork& w, const PairIndex& pair) {
  const int i = pair.i, j = pair.j;
  const Extended S = PairSign(i, j, w.s) * ScopeSign(w.s);
  PairValues pv(w.x[i] - w.x[j], w.y[i] - w.y[j], w.z[i] - w.z[j], S);
  if (w.law.withT1) pv.T1 = CoreTerm(w.law, pv.r);
  const int gi = w.groupOf[i], gj = w.groupOf[j];
  Extended* onI = w.terms[i][j];
  Extended* onJ = w.terms[j][i];
  // On i from j with the parameters of j's group; on j from i the pair factor
  // times the unit vector is exactly negated, so with equal parameters the
  // terms are the same terms negated.
  DirectionTerms(w.law, w.law.group[gj], pv, onI);
  if (w.law.alike[gi][gj]) {
    for (int a = 0; a < 3; ++a) onJ[a] = -onI[a];
  } else {
    DirectionTerms(w.law, w.law.group[gi], pv, onJ);
    for (int a = 0; a < 3; ++a) onJ[a] = -onJ[a];
  }
}

// One thread's share: chunks of pairs taken in turn until none is left, so
// that a thread slowed down by anything else on the machine simply takes
// fewer. Which thread visits a pair changes no bit of any term.
void PairJob(void* context, int worker) {
  ForceWork& w = *static_cast<ForceWork*>(context);
  // Floating-point flags and modes belong to each thread: a worker starts from
  // the default environment with clear flags and reports what it raised. The
  // calling thread already runs in the step's environment.
  if (worker != 0) std::fesetenv(FE_DFL_ENV);
  const int chunks = w.chunks;
  for (int chunk = w.nextChunk.fetch_add(1, std::memory_order_relaxed); chunk < chunks;
       chunk = w.nextChunk.fetch_add(1, std::memory_order_relaxed)) {
    const int end = std::min(w.pairCount, (chunk + 1) * w.chunkSize);
    for (int p = chunk * w.chunkSize; p < end; ++p) VisitPair(w, w.pairs[p]);
  }
  w.flags[worker] = worker != 0 ? std::fetestexcept(FloatFaultGuard::FaultFlags) : 0;
}

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

bool SameSettings(const LawSettings& a, const LawSettings& b) {
  return a.formula == b.formula && a.LeaveOutT1 == b.LeaveOutT1 && a.LeaveOutT2 == b.LeaveOutT2 &&
         a.LeaveOutT3 == b.LeaveOutT3 && a.mode == b.mode;
}

// True when the state and settings hold, bit for bit, what the pass in w read.
bool SameInputs(const ForceWork& w, const Global& g, const LawSettings& s) {
  if (g.TaonCount != w.taonCount || !SameSettings(s, w.s)) return false;
  const int last = std::min(g.TaonCount, MaxTaons);
  for (int k = 1; k <= last; ++k) {
    if ((g.TaonPresent[k] != 0) != w.taonPresent[k]) return false;
    if (w.taonPresent[k] && !(SameBits(g.X[k], w.x[k]) && SameBits(g.Y[k], w.y[k]) && SameBits(g.Z[k], w.z[k])))
      return false;
  }
  for (int group = 1; group <= 3; ++group) {
    const GroupParameters p = ParametersOfGroup(g, group), &q = w.parameters[group];
    if (!(SameBits(p.A, q.A) && SameBits(p.B, q.B) && SameBits(p.C, q.C) && SameBits(p.D, q.D) &&
          SameBits(p.F, q.F)))
      return false;
  }
  return true;
}

// Reads the inputs, forms the law's constants and the list of pairs, and
// decides how many threads the pass is worth. Faults of the forming are raised
// in the calling thread's flags.
void PreparePass(ForceWork& w, const Global& g, const LawSettings& s) {
  const int n = g.TaonCount;
  const int last = std::min(n, MaxTaons);
  w.taonCount = n;
  w.s = s;
  w.presentCount = 0;
  bool used[4] = {};
  for (int k = 1; k <= MaxTaons; ++k) w.taonPresent[k] = k <= last && g.TaonPresent[k] != 0;
  for (int k = 1; k <= last; ++k) {
    if (!w.taonPresent[k]) continue;
    w.x[k] = g.X[k];
    w.y[k] = g.Y[k];
    w.z[k] = g.Z[k];
    w.present[w.presentCount++] = k;
    w.groupOf[k] = GroupOf(k, n);
    used[w.groupOf[k]] = true;
  }
  for (int group = 1; group <= 3; ++group) w.parameters[group] = ParametersOfGroup(g, group);
  // A group exerts a force only where another taon is present to feel it.
  if (w.presentCount < 2) used[1] = used[2] = used[3] = false;
  FormLawConstants(g, s, used, w.law);

  w.pairCount = 0;
  for (int a = 0; a < w.presentCount; ++a)
    for (int b = a + 1; b < w.presentCount; ++b)
      w.pairs[w.pairCount++] = {static_cast<std::uint8_t>(w.present[a]), static_cast<std::uint8_t>(w.present[b])};

  w.threads = ThreadsFor(w.pairCount, s);
  lastThreadCount = w.threads;
  w.chunkSize = std::max(1, w.pairCount / (w.threads * 16));
  w.chunks = (w.pairCount + w.chunkSize - 1) / w.chunkSize;
  w.nextChunk.store(0, std::memory_order_relaxed);
}

// Lets a pass started ahead finish without visiting the pairs not yet taken.
void DropPassAhead(ForceWork& w) {
  if (!passAhead) return;
  passAhead = false;
  w.nextChunk.store(w.chunks, std::memory_order_relaxed);
  pool.Wait();
}

}  // namespace

int ComputeForces(const Global& g, const LawSettings& s, TaonArray<Extended>& fx, TaonArray<Extended>& fy,
                  TaonArray<Extended>& fz) {
  const std::lock_guard<std::mutex> lock(passMutex);
  ForceWork& w = work;
  int flags = 0;
  if (passAhead && SameInputs(w, g, s)) {
    // The pass started after the last step read what this step would read:
    // its terms are this step's, bit for bit. Take the pairs still waiting.
    passAhead = false;
    ++passesTakenUp;
    PairJob(&w, 0);
    pool.Wait();
    flags = w.formingFlags;
  } else {
    DropPassAhead(w);
    PreparePass(w, g, s);
    pool.SetSize(ResolvedThreads());
    pool.Run(w.threads, PairJob, &w);
  }
  for (int t = 1; t < w.threads; ++t) flags |= w.flags[t];

  // Each sum over its partners in ascending order, as the law makes it.
  for (int a = 0; a < w.presentCount; ++a) {
    const int k = w.present[a];
    Extended sum[3] = {0, 0, 0};
    for (int b = 0; b < w.presentCount; ++b) {
      if (b == a) continue;
      const Extended* t = w.terms[k][w.present[b]];
      for (int c = 0; c < 3; ++c) sum[c] = Accumulate(w.law.formula, sum[c], t[c]);
    }
    fx[k] = sum[0];
    fy[k] = sum[1];
    fz[k] = sum[2];
  }
  return flags;
}

long long PassesTakenUp() {
  const std::lock_guard<std::mutex> lock(passMutex);
  return passesTakenUp;
}

}  // namespace detail

void StartNextForcePass(const Global& g, const LawSettings& s) {
  const std::lock_guard<std::mutex> lock(detail::passMutex);
  detail::ForceWork& w = detail::work;
  detail::DropPassAhead(w);
  // A scene too small to share is left to the step's own thread.
  int present = 0;
  for (int k = 1, last = std::min(g.TaonCount, MaxTaons); k <= last; ++k) present += g.TaonPresent[k] != 0;
  if (detail::ThreadsFor(present * (present - 1) / 2, s) <= 1) return;
  {
    // The step forms the constants in the default environment and fails on
    // what that raises: so here, with the flags kept for the step.
    const FloatFaultGuard guard;
    detail::PreparePass(w, g, s);
    w.formingFlags = std::fetestexcept(FloatFaultGuard::FaultFlags);
  }
  detail::pool.SetSize(detail::ResolvedThreads());
  detail::pool.Start(w.threads, detail::PairJob, &w);
  detail::passAhead = true;
}

void SetStepThreads(int n) {
  const std::lock_guard<std::mutex> lock(detail::passMutex);
  detail::threadSetting = n;
}

int StepThreads() {
  const std::lock_guard<std::mutex> lock(detail::passMutex);
  return detail::ResolvedThreads();
}

int LastStepThreadCount() {
  const std::lock_guard<std::mutex> lock(detail::passMutex);
  return detail::lastThreadCount;
}

}  // namespace orb
