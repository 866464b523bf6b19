// The window's work without the window: snapshots and their restoring, runs
// with their history and figures, and what another scene empties.
#include "session/Workspace.h"

#include <utility>

namespace orb {

Workspace::Workspace(std::string startFilePath, FrontEndScene frontEnd)
    : session_(g_, std::move(startFilePath)), frontEnd_(std::move(frontEnd)) {}

SceneSnapshot Workspace::Snapshot() const {
  SceneSnapshot s = TakeSnapshot(g_, frontEnd_.lawSettings(), frontEnd_.memo());
  if (frontEnd_.fields) s.fields = frontEnd_.fields();
  return s;
}

SessionMessage Workspace::Restore(const SceneSnapshot& s) {
  // The start file follows the entry: otherwise the next start, or a Save
  // after the scene name was shown again, would take the wrong scene.
  SessionMessage message;
  if (s.StartEntry != g_.StartEntry) message = session_.RestoreStartEntry(s.StartEntry).message;
  RestoreSnapshot(s, g_);
  // The taons jump to the restored places.
  trails_.clear();
  return message;
}

void Workspace::SceneReplaced() {
  trails_.clear();
  // Undo still reaches the last run's states. A run going on keeps none of
  // the new scene's, since its steps count from the old scene's start.
  history_.Clear();
  series_.Clear();
}

SaveOffer Workspace::OfferBeforeReplacing() const {
  if (!session_.SavesAllowed()) return SaveOffer::Nothing;
  // An empty name is no file: the paint rule copies an empty start entry into it.
  return g_.SceneFileName.empty() ? SaveOffer::SaveAs : SaveOffer::Save;
}

void Workspace::SetHistoryBound(std::size_t bytes) {
  keepHistory_ = bytes > 0;
  history_ = RunHistory(bytes);
}

void Workspace::BeginRun() {
  running_ = true;
  // A run from a past state starts a new branch: the old run's states stay
  // reachable through undo.
  if (keepHistory_) history_.Begin(Snapshot());
  series_.Begin(g_, frontEnd_.lawSettings());
}

RunResult Workspace::Run(const AfterStepCallback& show) {
  // The loop counts on its own; StepCount is only written here, wrapping as
  // the stored 32-bit counter does.
  const std::uint32_t startCounter = static_cast<std::uint32_t>(g_.StepCount);
  // The next step's forces are computed while the front end shows the step
  // and handles its messages; the step takes them up if nothing they depend
  // on changed meanwhile.
  return RunScene(stepper_, g_, frontEnd_.lawSettings, [this, startCounter, &show](std::int64_t stepsMade) {
    g_.StepCount = static_cast<std::int32_t>(startCounter + static_cast<std::uint32_t>(stepsMade));
    // The step just made used the Dt that stands: it changes only in the messages `show` processes.
    g_.SimulatedTime += g_.Dt;
    // The state the step left, before the messages `show` processes may change it.
    if (series_.Wants(stepsMade))
      series_.Record(stepsMade, g_, frontEnd_.lawSettings());
    else
      series_.Pump();
    const RunControl control = show(stepsMade);
    // Kept after the messages: the state and the settings the next step starts from.
    if (keepHistory_ && history_.Wants(stepsMade)) history_.Record(stepsMade, Snapshot());
    return control;
  });
}

void Workspace::FinishRun(std::int64_t steps) {
  running_ = false;
  if (keepHistory_) history_.Finish(steps, Snapshot());
  series_.Finish(steps, g_, frontEnd_.lawSettings());
}

}  // namespace orb
