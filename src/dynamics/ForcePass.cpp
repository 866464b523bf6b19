#include "dynamics/ForcePass.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cstdint>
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
int PairCostNs(const LawConstants& c) {
  switch (c.formula) {
    case Formula::E:
    case Formula::PE: return 230;
    case Formula::PES: return 80 + (c.withT1 ? 250 : 0) + (c.withT2 ? 450 : 0) + (c.withT3 ? 1300 : 0);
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
struct ForceWork {
  const Global* g = nullptr;
  const LawSettings* s = nullptr;
  LawConstants law;
  int groupOf[MaxTaons + 1];
  int present[MaxTaons];
  int presentCount = 0;
  PairIndex pairs[MaxPairs];
  int pairCount = 0;
  int chunkSize = 1;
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

int ResolvedThreads() {
  static const int cores = CoreCount();
  return std::min(threadSetting >= 1 ? threadSetting : cores, MaxStepThreads);
}

void VisitPair(ForceWork& w, const PairIndex& pair) {
  const Global& g = *w.g;
  const int i = pair.i, j = pair.j;
  const Extended S = PairSign(i, j, *w.s) * ScopeSign(*w.s);
  PairValues pv(g.X[i] - g.X[j], g.Y[i] - g.Y[j], g.Z[i] - g.Z[j], S);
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
  const int chunks = (w.pairCount + w.chunkSize - 1) / w.chunkSize;
  for (int chunk = w.nextChunk.fetch_add(1, std::memory_order_relaxed); chunk < chunks;
       chunk = w.nextChunk.fetch_add(1, std::memory_order_relaxed)) {
    const int end = std::min(w.pairCount, (chunk + 1) * w.chunkSize);
    for (int p = chunk * w.chunkSize; p < end; ++p) VisitPair(w, w.pairs[p]);
  }
  w.flags[worker] = worker != 0 ? std::fetestexcept(FloatFaultGuard::FaultFlags) : 0;
}

}  // namespace

int ComputeForces(const Global& g, const LawSettings& s, TaonArray<Extended>& fx, TaonArray<Extended>& fy,
                  TaonArray<Extended>& fz) {
  const std::lock_guard<std::mutex> lock(passMutex);
  ForceWork& w = work;
  const int n = g.TaonCount;
  const int last = std::min(n, MaxTaons);
  w.g = &g;
  w.s = &s;
  w.presentCount = 0;
  bool used[4] = {};
  for (int k = 1; k <= last; ++k) {
    if (!g.TaonPresent[k]) continue;
    w.present[w.presentCount++] = k;
    w.groupOf[k] = GroupOf(k, n);
    used[w.groupOf[k]] = true;
  }
  // A group exerts a force only where another taon is present to feel it.
  if (w.presentCount < 2) used[1] = used[2] = used[3] = false;
  FormLawConstants(g, s, used, w.law);

  w.pairCount = 0;
  for (int a = 0; a < w.presentCount; ++a)
    for (int b = a + 1; b < w.presentCount; ++b)
      w.pairs[w.pairCount++] = {static_cast<std::uint8_t>(w.present[a]), static_cast<std::uint8_t>(w.present[b])};

  const long long totalNs = static_cast<long long>(w.pairCount) * PairCostNs(w.law);
  const int threads = static_cast<int>(std::clamp<long long>(totalNs / WorkPerThreadNs, 1, ResolvedThreads()));
  pool.SetSize(ResolvedThreads());
  lastThreadCount = threads;
  w.chunkSize = std::max(1, w.pairCount / (threads * 16));
  w.nextChunk.store(0, std::memory_order_relaxed);
  pool.Run(threads, PairJob, &w);

  int flags = 0;
  for (int t = 1; t < threads; ++t) flags |= w.flags[t];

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

}  // namespace detail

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
