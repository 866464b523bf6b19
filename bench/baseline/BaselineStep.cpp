// Frozen copy of the one-thread step as it was before the speed work (commit
// 2e45940). Not to be changed: it is what the step is measured against.
#include "baseline/BaselineStep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

#include "baseline/BaselineLawConstants.h"
#include "baseline/BaselinePairTerms.h"
#include "dynamics/FloatFaultGuard.h"

namespace orb::baseline {

namespace {

// Each unordered pair counts once: 4 taons would give 4 * 3 / 2 = 6.
constexpr int MaxPairs = MaxTaons * (MaxTaons - 1) / 2;

int ScopeSign(const LawSettings& s) { return s.mode == DisplayMode::Taoscope ? 1 : -1; }
// Depends only on the parity of k - j, so it is the same for (k, j) and (j, k). VisitPair
// multiplies it by ScopeSign: under Taoscope even differences give S = 1 and odd ones S = -1,
// while in other modes S is -1 for either parity.
int PairSign(int k, int j, const LawSettings& s) { return ((k - j) % 2 == 0) ? 1 : -ScopeSign(s); }

// Slot numbers are stored in one byte each, so MaxTaons must not exceed 255.
struct PairIndex {
  std::uint8_t i, j;
};

}  // namespace

struct ForceWork {
  int taonCount = 0;
  bool taonPresent[MaxTaons + 1] = {};
  Extended x[MaxTaons + 1], y[MaxTaons + 1], z[MaxTaons + 1];
  GroupParameters parameters[4];
  LawSettings s;
  LawConstants law;
  // Like x, y and z, set only for present taons; entries of absent slots may be left from an
  // earlier step.
  int groupOf[MaxTaons + 1];
  int present[MaxTaons];
  int presentCount = 0;
  PairIndex pairs[MaxPairs];
  int pairCount = 0;
  int threads = 1;
  int chunkSize = 1;
  int chunks = 0;
  alignas(64) std::atomic<int> nextChunk{0};
  // terms[k][j] is what taon j exerts on taon k. Entries of absent taons are not cleared, so
  // readers must go through present[].
  Extended terms[MaxTaons + 1][MaxTaons + 1][3];
};

namespace {

// Fills both directions of one pair, terms[i][j] and terms[j][i]. No other pair writes these two
// entries, so the order in which pairs are visited does not matter.
void VisitPair(ForceWork& w, const PairIndex& pair) {
  const int i = pair.i, j = pair.j;
  const Extended S = PairSign(i, j, w.s) * ScopeSign(w.s);
  PairValues pv(w.x[i] - w.x[j], w.y[i] - w.y[j], w.z[i] - w.z[j], S);
  if (w.law.withT1) pv.T1 = CoreTerm(w.law, pv.r);
  const int gi = w.groupOf[i], gj = w.groupOf[j];
  Extended* onI = w.terms[i][j];
  Extended* onJ = w.terms[j][i];
  DirectionTerms(w.law, w.law.group[gj], pv, onI);
  // Equal parameters on both sides make the second direction an exact mirror, which saves a second
  // evaluation of the law.
  if (w.law.alike[gi][gj]) {
    for (int a = 0; a < 3; ++a) onJ[a] = -onI[a];
  } else {
    // pv still holds the direction from j to i, so the terms come out with the sign for i and are
    // negated afterwards.
    DirectionTerms(w.law, w.law.group[gi], pv, onJ);
    for (int a = 0; a < 3; ++a) onJ[a] = -onJ[a];
  }
}

// Claims chunks until the counter passes the last one. The counter ends beyond chunks, so
// PreparePass must reset it before the next pass.
void PairJob(ForceWork& w) {
  const int chunks = w.chunks;
  for (int chunk = w.nextChunk.fetch_add(1, std::memory_order_relaxed); chunk < chunks;
       chunk = w.nextChunk.fetch_add(1, std::memory_order_relaxed)) {
    // The last chunk may be partial: 35 pairs in chunks of 2 make 18 chunks, and the last ends at
    // 35, not 36.
    const int end = std::min(w.pairCount, (chunk + 1) * w.chunkSize);
    for (int p = chunk * w.chunkSize; p < end; ++p) VisitPair(w, w.pairs[p]);
  }
}

// Must run before PairJob and SumForces, which rely on the positions, groups, constants and pair
// list set here.
void PreparePass(ForceWork& w, const Global& g, const LawSettings& s) {
  const int n = g.TaonCount;
  // The loops stop at MaxTaons, but GroupOf gets the unclipped count n.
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
  // Without a pair no group exerts a force, so no group constants are requested.
  if (w.presentCount < 2) used[1] = used[2] = used[3] = false;
  FormLawConstants(g, s, used, w.law);

  w.pairCount = 0;
  for (int a = 0; a < w.presentCount; ++a)
    for (int b = a + 1; b < w.presentCount; ++b)
      w.pairs[w.pairCount++] = {static_cast<std::uint8_t>(w.present[a]), static_cast<std::uint8_t>(w.present[b])};

  w.threads = 1;
  // At least 1, so the division below is defined. Without pairs chunks becomes (0 + 1 - 1) / 1 = 0
  // and PairJob returns at once.
  w.chunkSize = std::max(1, w.pairCount / (w.threads * 16));
  w.chunks = (w.pairCount + w.chunkSize - 1) / w.chunkSize;
  w.nextChunk.store(0, std::memory_order_relaxed);
}

// Adds in ascending slot order, so the rounding of each sum does not depend on the order in which
// PairJob filled the terms.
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

Extended Damping(const LawSettings& s) { return s.Cool ? 0.99L : 1; }

}  // namespace

Engine::Engine() : work_(std::make_unique<ForceWork>()) {}
// Defined here because unique_ptr can delete ForceWork only where the type is complete.
Engine::~Engine() = default;

// Advances g by one Dt, or returns FloatFault with g unchanged.
StepResult StepScene(Engine& engine, Global& g, const LawSettings& s) {
  ForceWork* const work = engine.work_.get();
  const FloatFaultGuard guard;
  const int n = g.TaonCount < MaxTaons ? g.TaonCount : MaxTaons;

  TaonArray<Extended> fx, fy, fz;
  PreparePass(*work, g, s);
  PairJob(*work);
  SumForces(*work, fx, fy, fz);

  // The new state is built in copies, so that a fault found later leaves g as it was.
  TaonArray<Extended> xNext = g.XNext, yNext = g.YNext, zNext = g.ZNext;
  TaonArray<Extended> uNext = g.UNext, vNext = g.VNext, wNext = g.WNext;
  for (int k = 1; k <= n; ++k) {
    if (!g.TaonPresent[k]) continue;
    // Velocity first, then position with the new velocity. With Cool, u = 1, force 2 and Dt = 0.1
    // give u = 0.99 * 1.2 = 1.188, and x moves by 0.1188.
    uNext[k] = Damping(s) * (uNext[k] + fx[k] * g.Dt);
    xNext[k] = xNext[k] + uNext[k] * g.Dt;
    vNext[k] = Damping(s) * (vNext[k] + fy[k] * g.Dt);
    yNext[k] = yNext[k] + vNext[k] * g.Dt;
    wNext[k] = Damping(s) * (wNext[k] + fz[k] * g.Dt);
    zNext[k] = zNext[k] + wNext[k] * g.Dt;
  }

  for (int k = 1; k <= n; ++k) {
    if (!g.TaonPresent[k]) continue;
    if (!std::isfinite(xNext[k]) || !std::isfinite(yNext[k]) || !std::isfinite(zNext[k]) ||
        !std::isfinite(uNext[k]) || !std::isfinite(vNext[k]) || !std::isfinite(wNext[k]))
      return StepResult::FloatFault;
  }
  // Also catches faults that left every checked result finite.
  if (FloatFaultGuard::Faulted()) return StepResult::FloatFault;

  // Past both checks nothing can fail any more, so the current, next and plotted positions are
  // written together and agree.
  for (int k = 1; k <= n; ++k) {
    if (!g.TaonPresent[k]) continue;
    g.XNext[k] = xNext[k]; g.YNext[k] = yNext[k]; g.ZNext[k] = zNext[k];
    g.UNext[k] = uNext[k]; g.VNext[k] = vNext[k]; g.WNext[k] = wNext[k];
    g.X[k] = g.XNext[k]; g.U[k] = g.UNext[k];
    g.Y[k] = g.YNext[k]; g.V[k] = g.VNext[k];
    g.Z[k] = g.ZNext[k]; g.W[k] = g.WNext[k];
    g.PlotX[k] = g.XNext[k]; g.PlotY[k] = g.YNext[k]; g.PlotZ[k] = g.ZNext[k];
  }
  return StepResult::Ok;
}

}  // namespace orb::baseline
