#include "dynamics/ForcePass.h"

#include <algorithm>
#include <cfenv>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "dynamics/FloatFaultGuard.h"
#include "dynamics/PairLaw.h"
#include "dynamics/PairTerms.h"

namespace orb::detail {

namespace {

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

bool SameSettings(const LawSettings& a, const LawSettings& b) {
  return a.formula == b.formula && a.LeaveOutT1 == b.LeaveOutT1 && a.LeaveOutT2 == b.LeaveOutT2 &&
         a.LeaveOutT3 == b.LeaveOutT3 && a.mode == b.mode;
}

}  // namespace

int CoreCount() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int ThreadsFor(int pairCount, const LawSettings& s, int maxThreads) {
  const long long totalNs = static_cast<long long>(pairCount) * PairCostNs(s);
  return static_cast<int>(std::clamp<long long>(totalNs / WorkPerThreadNs, 1, maxThreads));
}

// Chunks of pairs are taken in turn until none is left, so that a thread
// slowed down by anything else on the machine simply takes fewer. Which
// thread visits a pair changes no bit of any term.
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
    if (!SameBits(p, q)) return false;
  }
  return true;
}

void PreparePass(ForceWork& w, const Global& g, const LawSettings& s, int maxThreads) {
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

  w.threads = ThreadsFor(w.pairCount, s, maxThreads);
  w.chunkSize = std::max(1, w.pairCount / (w.threads * 16));
  w.chunks = (w.pairCount + w.chunkSize - 1) / w.chunkSize;
  w.nextChunk.store(0, std::memory_order_relaxed);
}

void SumForces(const ForceWork& w, TaonArray<Extended>& fx, TaonArray<Extended>& fy, TaonArray<Extended>& fz) {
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
}

}  // namespace orb::detail
