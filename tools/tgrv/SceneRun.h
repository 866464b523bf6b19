#pragma once

#include <cstdint>

#include "dynamics/Stepper.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace tgrv {

// Told how far a run has come, every kRunReportStride steps.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void StepsDone(std::int64_t done, std::int64_t total) = 0;
};

inline constexpr std::int64_t kRunReportStride = 64;

// How a run ended.
struct RunOutcome {
  std::int64_t stepsDone = 0;   // complete steps
  std::int64_t failedStep = 0;  // 1-based number of the step that faulted; 0 when none did
  bool Faulted() const { return failedStep != 0; }
};

// Makes `steps` steps on the engine with the given settings through the run
// loop (RunScene), stopping at the first one that faults; the state then
// holds the last good step, since a faulting step is discarded whole.
RunOutcome RunSceneSteps(orb::Stepper& engine, orb::Global& g, const orb::LawSettings& s, std::int64_t steps,
                         RunObserver* observer = nullptr);

}  // namespace tgrv
