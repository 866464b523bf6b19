#pragma once

#include <cstdint>
#include <ostream>

#include "SceneRun.h"
#include "model/Extended.h"
#include "model/LawSettings.h"

namespace tgrv {

// Records the scene figures of a run (DiagnoseScene) as CSV, one row for
// step 0, for every `every`-th step and for the last step:
//   step,kinetic,potential,total,drift,px,py,pz,closest_k,closest_j,closest_distance,conserved
// Every field is a number, so that numeric tools read the file whole:
// values are decimal texts that read back to their 80 bits, drift is the
// total energy relative to that of step 0 (RelativeEnergyDrift), the
// closest pair is its two slot numbers (0 and 0, with a distance of nan,
// without two present taons), conserved is 1 or 0. As an observer of the run loop it
// computes from the state each step leaves, while the engine's next force
// pass runs ahead on its other threads.
class DiagnosticsRecorder : public RunObserver {
 public:
  // `every` is 1 or more.
  DiagnosticsRecorder(std::ostream& out, const orb::LawSettings& s, std::int64_t every);

  // Writes the header and the row of step 0, the state before the run.
  void Start(const orb::Global& g);

  void StepMade(std::int64_t made, const orb::Global& g) override;

  // Writes the row of the run's last step, `made` (that of the last good
  // step when a step faulted), unless it is written already.
  void Finish(std::int64_t made, const orb::Global& g);

 private:
  void Row(std::int64_t step, const orb::Global& g);

  std::ostream& out_;
  orb::LawSettings settings_;
  std::int64_t every_;
  orb::Extended reference_ = 0;  // the total energy of step 0
  std::int64_t lastRow_ = -1;
};

}  // namespace tgrv
