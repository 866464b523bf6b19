#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "dynamics/RunLoop.h"
#include "dynamics/Stepper.h"
#include "model/Global.h"
#include "model/LawSettings.h"
#include "session/RunHistory.h"
#include "session/SceneSession.h"
#include "session/SceneSnapshot.h"
#include "session/StepDiagnostics.h"
#include "view/TrailHistory.h"

namespace orb {

// What a front end holds of the scene in its own controls: the law settings
// (formula, switches, display mode, "Cool"), the commentary memo's text and,
// if it has them, the texts of its time step and parameter fields.
struct FrontEndScene {
  std::function<LawSettings()> lawSettings;
  std::function<std::string()> memo;
  std::function<FieldTexts()> fields = {};
};

// What to offer before a scene with changes not saved is replaced or closed.
enum class SaveOffer {
  // Nothing: the figure is shown, and no save would write anything.
  Nothing,
  // "Save changes to ...?" with the scene's file name: Save writes to it.
  Save,
  // The scene has no file name: the question names none, and Save asks for one.
  SaveAs,
};

// Everything the window works on, without the window: the program's state,
// the step engine, the scene commands on the start file, the last run's
// history, the trails, the diagnostics series and the snapshots undo keeps.
// The window asks its questions, calls these operations and shows the state;
// the taon editor writes through the same session.
class Workspace {
 public:
  // A workspace on `startFilePath`; `frontEnd` gives what the front end's
  // controls hold, for snapshots and for the settings of each step.
  Workspace(std::string startFilePath, FrontEndScene frontEnd);

  // The program's state.
  Global& State() { return g_; }
  const Global& State() const { return g_; }
  // The engine runs step on (its thread setting, what its steps did).
  Stepper& Engine() { return stepper_; }
  const Stepper& Engine() const { return stepper_; }
  // The scene commands and the commentary on the state and the start file.
  SceneSession& Session() { return session_; }
  const SceneSession& Session() const { return session_; }

  // The scene as it stands with the front end's law settings, memo and
  // field texts, as undo keeps it.
  SceneSnapshot Snapshot() const;
  // Puts `s` back into the state: the start file's entry first (its message
  // says when the start file could not be written), then the scene. No
  // trail joins the two scenes. The front end's law settings and memo stay
  // as the user set them; it shows the snapshot's field texts.
  SessionMessage Restore(const SceneSnapshot& s);
  // Another scene replaced the one shown: the trails, the last run's history
  // and the diagnostics series belong to the scene before.
  void SceneReplaced();
  // What the front end offers before it replaces or closes a scene whose
  // changes are not saved (whether there are any is its undo's to say).
  SaveOffer OfferBeforeReplacing() const;

  // A run: BeginRun, then Run, then FinishRun with the steps it made.
  // True between BeginRun and FinishRun.
  bool Running() const { return running_; }
  // A run begins from the state as it stands: its history's and its
  // figures' first state.
  void BeginRun();
  // Steps the state with the front end's law settings as they stand before
  // each step, counting StepCount on from where it stands and adding each
  // step's Dt to SimulatedTime; after every good step `show` displays it and
  // processes the front end's messages, then the state the next step starts
  // from goes into the history. The figures' series keeps the state each
  // step leaves, before `show`.
  RunResult Run(const AfterStepCallback& show);
  // The run's end after `steps` steps: its last state ends the history and the figures' series.
  void FinishRun(std::int64_t steps);

  // The last run's kept states.
  const RunHistory& History() const { return history_; }
  // Keeps the next runs' histories within `bytes` of snapshots; 0 keeps none.
  void SetHistoryBound(std::size_t bytes);

  // Where the taons were drawn over the last steps.
  TrailHistory& Trails() { return trails_; }
  const TrailHistory& Trails() const { return trails_; }
  // The figures of the last run at regular steps, for the plots and the
  // export; recorded during every run.
  StepDiagnostics& Series() { return series_; }
  const StepDiagnostics& Series() const { return series_; }

 private:
  Global g_;
  Stepper stepper_;
  // Made after g_, which it acts on.
  SceneSession session_;
  FrontEndScene frontEnd_;
  RunHistory history_;
  bool keepHistory_ = true;
  bool running_ = false;
  TrailHistory trails_;
  StepDiagnostics series_{2000};
};

}  // namespace orb
