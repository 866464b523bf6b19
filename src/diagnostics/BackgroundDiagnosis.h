#pragma once

#include <future>
#include <optional>
#include <vector>

#include "diagnostics/SceneDiagnostics.h"
#include "model/Global.h"
#include "model/LawSettings.h"

// Scene figures computed on a thread of their own, in the idle scheduling
// class (Linux), so that a caller which must not wait (a window between two
// steps of a run) hands over copies of states and collects the figures
// later, and a run's force passes keep every core. One job at a time.
namespace orb {

class BackgroundDiagnosis {
 public:
  // A state to diagnose, copied, with the law settings as they stood.
  struct Scene {
    Global state;
    LawSettings settings;
  };

  BackgroundDiagnosis() = default;
  BackgroundDiagnosis(const BackgroundDiagnosis&) = delete;
  BackgroundDiagnosis& operator=(const BackgroundDiagnosis&) = delete;
  // Waits for a job still running (one diagnosis at most).
  ~BackgroundDiagnosis();

  // True while a job has been started and its figures not yet taken.
  bool busy() const { return job_.valid(); }
  // Starts DiagnoseScene on each scene, in order, on another thread; returns
  // at once. Does nothing while busy.
  void start(std::vector<Scene> scenes);
  // The figures of the finished job, one per scene, without waiting; nothing
  // while none is ready.
  std::optional<std::vector<SceneDiagnostics>> takeIfReady();
  // The figures of the job, waiting for them; nothing when none was started.
  std::optional<std::vector<SceneDiagnostics>> takeWaiting();

 private:
  std::future<std::vector<SceneDiagnostics>> job_;
};

}  // namespace orb
