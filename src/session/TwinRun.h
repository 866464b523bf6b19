#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dynamics/Stepper.h"
#include "model/Extended.h"
#include "model/Global.h"
#include "model/LawSettings.h"

// Twin runs: two scenes stepped in lockstep under one law, and how far they
// have parted after each step.
namespace orb {

// How two states differ after one step of the twin run.
struct TwinDivergence {
  std::int64_t step = 0;
  // The largest distance in units in the last place (UlpDistance.h) over the
  // six values of every taon present in both, and where it is: the taon and
  // the quantity (0..5, x y z u v w). taon is 0 while the two states agree.
  unsigned __int128 maxUlp = 0;
  int taon = 0;
  int quantity = 0;
  // The largest Euclidean distance between a taon's two positions, and its
  // base-10 logarithm (-inf when the positions agree).
  Extended positionDistance = 0;
  Extended log10PositionDistance = 0;
  // What the figures leave out: a taon present in only one scene, a NaN or an
  // infinity (a NaN's distance is not defined; an infinity counts as one ULP
  // beyond the largest finite value). Empty when there is nothing to say.
  std::vector<std::string> notes;
};

// The comparison of state a with state b after `step` steps.
TwinDivergence CompareTwins(const Global& a, const Global& b, std::int64_t step);

// The six quantities' names in their order: x y z u v w.
const char* TwinQuantityName(int quantity);

// How a twin run ended.
struct TwinRunOutcome {
  std::int64_t stepsDone = 0;  // steps both scenes made
  // 1 when a step of scene A faulted, 2 when one of B did, 0 when none did;
  // the step that faulted is stepsDone + 1. After B's fault, A holds one
  // step more than B.
  int faultedScene = 0;
  bool interrupted = false;  // the row callback asked to stop
};

// The growth of the distance between the twins, fitted: the least-squares
// line of log10_position_distance against the simulated time over the rows
// of the growth, from the first row whose positions are apart to the last
// (or, once the distance has grown more than a thousandfold, to the last
// before it first reaches a tenth of its largest, where it levels off at
// the size of the scene). The largest Lyapunov exponent is then estimated
// as slope × ln 10 per unit of simulated time.
struct GrowthFit {
  bool found = false;         // at least three rows of growth
  std::int64_t firstStep = 0, lastStep = 0;
  int rows = 0;               // the rows fitted
  bool levelledOff = false;   // the fit ends where the distance levels off
  double slope = 0;           // log10 of the distance per unit of time
  double intercept = 0;       // log10 of the distance at time 0
  double exponent = 0;        // slope × ln 10
  // How it was fitted, in a sentence; or why nothing was.
  std::string Description() const;
};

// Fits rows made with time step dt (their steps ascending).
GrowthFit FitGrowth(const std::vector<TwinDivergence>& rows, Extended dt);

// Called with each row; answers whether to go on.
using TwinRowCallback = std::function<bool(const TwinDivergence&)>;

// Steps a and b, each on its own engine, in lockstep with settings s for up
// to `steps` steps, and hands over the rows of step 0, of every `every`-th
// step and of the last step when it is not one of those (never a row twice);
// after a fault of A, the last row is that of the last step both made.
// Each scene's next force pass runs ahead while the other one steps.
TwinRunOutcome RunTwins(Stepper& engineA, Global& a, Stepper& engineB, Global& b, const LawSettings& s,
                        std::int64_t steps, std::int64_t every, const TwinRowCallback& row);

}  // namespace orb
