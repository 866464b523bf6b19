/*
 * Steps two scenes side by side under the same law settings and measures how far they drift apart.
 * RunTwins lets scene A's run loop drive, stepping B from inside A's after-step callback, and
 * hands the caller a CompareTwins row for step 0 and for the chosen steps after it. FitGrowth
 * works afterwards on rows gathered in ascending step order, fitting a straight line to the
 * logarithm of the distance to estimate an exponential growth rate.
 */
#include "session/TwinRun.h"

#include <cmath>
#include <cstdio>

#include "dynamics/FloatFaultGuard.h"
#include "dynamics/RunLoop.h"
#include "dynamics/StepScene.h"
#include "session/UlpDistance.h"
#include "storage/ExtendedCodec.h"

namespace orb {

namespace {

// The order must match ValuesOf, because one index picks both the name and the value; CompareTwins
// also relies on the first three being the position.
constexpr const char* kQuantityNames[6] = {"x", "y", "z", "u", "v", "w"};

std::array<Extended, 6> ValuesOf(const Global& g, int k) { return {g.X[k], g.Y[k], g.Z[k], g.U[k], g.V[k], g.W[k]}; }

std::string ValueName(int k, int q) { return "taon " + std::to_string(k) + " " + kQuantityNames[q]; }

}  // namespace

const char* TwinQuantityName(int quantity) { return kQuantityNames[quantity]; }

TwinDivergence CompareTwins(const Global& a, const Global& b, std::int64_t step) {
  const FloatFaultGuard guard;
  TwinDivergence d;
  d.step = step;
  bool nanDistance = false;
  // Taons count from 1, which leaves 0 free in d.taon to mean that no difference was found.
  for (int k = 1; k <= MaxTaons; ++k) {
    const bool inA = a.TaonPresent[k] != 0, inB = b.TaonPresent[k] != 0;
    if (inA != inB) {
      d.notes.push_back("taon " + std::to_string(k) + " present only in " + (inA ? "A" : "B"));
      continue;
    }
    if (!inA) continue;
    const std::array<Extended, 6> va = ValuesOf(a, k), vb = ValuesOf(b, k);
    for (int q = 0; q < 6; ++q) {
      for (const auto& [value, scene] : {std::pair{va[q], "A"}, std::pair{vb[q], "B"}}) {
        if (std::isnan(value)) d.notes.push_back(ValueName(k, q) + " is NaN in " + scene);
        if (std::isinf(value)) d.notes.push_back(ValueName(k, q) + " is infinite in " + scene);
      }
      const auto ulps = UlpDistance(EncodeExtended(va[q]), EncodeExtended(vb[q]));
      // The strict comparison keeps the first taon and quantity on a tie, and a pair without a
      // defined distance never counts.
      if (ulps && *ulps > d.maxUlp) {
        d.maxUlp = *ulps;
        d.taon = k;
        d.quantity = q;
      }
    }
    // Equal infinities on both sides also subtract to NaN, so the distance can be NaN though no
    // value is.
    const Extended dx = va[0] - vb[0], dy = va[1] - vb[1], dz = va[2] - vb[2];
    const Extended r = sqrtl(dx * dx + dy * dy + dz * dz);
    // A NaN distance is kept once seen, so that the figure does not hide it.
    if (std::isnan(r)) nanDistance = true;
    if (std::isgreater(r, d.positionDistance)) d.positionDistance = r;
  }
  if (nanDistance) d.positionDistance = NAN;
  d.log10PositionDistance = log10l(d.positionDistance);
  return d;
}

GrowthFit FitGrowth(const std::vector<TwinDivergence>& rows, Extended dt) {
  GrowthFit fit;
  Extended largest = 0;
  for (const TwinDivergence& d : rows)
    if (std::isfinite(d.positionDistance) && d.positionDistance > largest) largest = d.positionDistance;
  std::size_t first = 0;
  while (first < rows.size() && !(rows[first].positionDistance > 0 && std::isfinite(rows[first].positionDistance)))
    ++first;
  // Levelled off: grown more than a thousandfold, the distance stops
  // growing at the size of the scene; the growth ends below a tenth of it.
  const bool levels = first < rows.size() && largest > 1000 * rows[first].positionDistance;
  // With a first distance of 1e-18 and a largest of 2, the rows fitted stop before the first at
  // 0.2 or more. A distance back at zero also ends them, its logarithm being -inf.
  std::size_t end = first;
  while (end < rows.size() && std::isfinite(rows[end].log10PositionDistance) &&
         (!levels || rows[end].positionDistance < largest / 10))
    ++end;
  // This also catches an empty list and one whose positions never part, where first and end both
  // equal the row count.
  if (end - first < 3) return fit;
  // The sums in long double: a handful of rows of modest size.
  long double n = 0, st = 0, sy = 0, stt = 0, sty = 0;
  for (std::size_t i = first; i < end; ++i) {
    const long double t = static_cast<long double>(rows[i].step) * dt, y = rows[i].log10PositionDistance;
    n += 1;
    st += t;
    sy += y;
    stt += t * t;
    sty += t * y;
  }
  // Zero when all times coincide, as with dt 0; the negated test rejects NaN too. For times 0, 1,
  // 2 and logarithms -18, -17, -16 it is 3 * 5 - 3 * 3 = 6, giving slope 1 and intercept -18.
  const long double denominator = n * stt - st * st;
  if (!(denominator > 0)) return fit;
  fit.found = true;
  fit.levelledOff = levels;
  fit.firstStep = rows[first].step;
  fit.lastStep = rows[end - 1].step;
  fit.rows = static_cast<int>(end - first);
  fit.slope = static_cast<double>((n * sty - st * sy) / denominator);
  fit.intercept = static_cast<double>((sy - static_cast<long double>(fit.slope) * st) / n);
  fit.exponent = fit.slope * std::log(10.0);
  return fit;
}

std::string GrowthFit::Description() const {
  if (!found)
    return "no fit: fewer than three rows of growth with the positions apart";
  char text[400];
  std::snprintf(text, sizeof text,
                "least-squares line of log10 distance against simulated time over %d rows, steps %lld to %lld (from "
                "the first row with the positions apart%s): slope %.4g per unit time, so the largest Lyapunov "
                "exponent is about %.4g per unit time (slope × ln 10)",
                rows, static_cast<long long>(firstStep), static_cast<long long>(lastStep),
                levelledOff ? " to the last below a tenth of the largest distance, where it levels off" : "", slope,
                exponent);
  return text;
}

TwinRunOutcome RunTwins(Stepper& engineA, Global& a, Stepper& engineB, Global& b, const LawSettings& s,
                        std::int64_t steps, std::int64_t every, const TwinRowCallback& row) {
  TwinRunOutcome outcome;
  std::int64_t lastRow = 0;
  if (!row(CompareTwins(a, b, 0))) {
    outcome.interrupted = true;
    return outcome;
  }
  if (steps <= 0) return outcome;
  // A's run loop carries B along: after each good step of A (whose next pass
  // then runs ahead), B makes the same step and starts its own next pass.
  const RunResult run = RunScene(
      engineA, a, [&s] { return s; },
      [&](std::int64_t made) {
        // A has already made this step, so when B faults stepsDone stays one behind and no row is
        // made from states a step apart.
        if (StepScene(engineB, b, s) == StepResult::FloatFault) {
          outcome.faultedScene = 2;
          return RunControl::Stop;
        }
        engineB.StartNextForcePass(b, s);
        outcome.stepsDone = made;
        // With 10 steps and every 4, rows come at 4, 8 and 10; every must not be zero.
        if (made % every == 0 || made == steps) {
          lastRow = made;
          if (!row(CompareTwins(a, b, made))) {
            outcome.interrupted = true;
            return RunControl::Stop;
          }
        }
        return made < steps ? RunControl::GoOn : RunControl::Stop;
      });
  if (run.end == RunEnd::FloatFault) {
    // Both scenes hold the last good step: its row closes the record.
    outcome.faultedScene = 1;
    // If A faults in step 7 with every 4, the last row was 4 and both stand at 6, so row 6 is
    // added; a fault in step 5 adds none.
    if (outcome.stepsDone != lastRow) row(CompareTwins(a, b, outcome.stepsDone));
  }
  return outcome;
}

}  // namespace orb
