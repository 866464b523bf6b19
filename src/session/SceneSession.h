#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/Global.h"
#include "session/KnownSceneFile.h"
#include "session/SessionOutcome.h"
#include "storage/FileIdentity.h"
#include "storage/SceneRecord.h"

namespace orb {

// What start-up or the reload found when it read the start file.
enum class StartFileLoad {
  // There is no start file. Start-up creates it empty (the message reports
  // a failure to) and shows the figure; the reload shows the notice "The
  // start File not found." and changes nothing else.
  NoStartFile,
  // It exists but cannot be opened or read (the message says why). Start-up
  // shows the figure as if it named no scene and leaves the file as it is;
  // the reload changes nothing else.
  StartFileUnreadable,
  // It names no scene. Start-up shows the figure; the reload builds the
  // easy square under its own scene name.
  NoEntry,
  // The scene it names cannot be opened: the easy square stands in for it,
  // under the scene's path. When a file of that name exists, Save asks
  // before it writes over it (CheckBeforeSave).
  SceneMissing,
  // The scene opens but is no whole record (the message says why): the
  // scene name is its path, the taons are as they were, and Save asks
  // before it writes over the file (CheckBeforeSave).
  SceneUnreadable,
  // The scene it names is loaded.
  SceneLoaded,
};

// True for the results where the start file named a scene: the scene name
// is then that path, and the figure is no longer shown.
constexpr bool NamedAScene(StartFileLoad result) {
  return result == StartFileLoad::SceneMissing || result == StartFileLoad::SceneUnreadable ||
         result == StartFileLoad::SceneLoaded;
}

// What a step of Open came to.
enum class OpenResult {
  // ReadSceneToOpen: the file was read; nothing has changed yet.
  Read,
  // ReadSceneToOpen: the file cannot be opened or is short (the message
  // says why); nothing has changed.
  SceneUnreadable,
  // TakeInScene: the start file cannot be written (the message says why);
  // nothing has changed.
  StartFileNotWritten,
  // TakeInScene: the scene is the current one and the start file names it.
  Opened,
};

// What a write of the scene came to.
enum class SaveResult {
  // The figure is shown: nothing was written.
  NothingToSave,
  Saved,
  // The scene file cannot be written (the message says why); names stay.
  SceneNotWritten,
  // The scene was written and now bears the new name, but the start file
  // cannot be written (the message says why).
  StartFileNotWritten,
};

// What the velocity reset came to.
enum class ResetResult {
  // The figure is shown or a run is going: nothing changed.
  NothingDone,
  // Every slot's current and next-step velocities are zero.
  VelocitiesZeroed,
};

// What saving the commentary came to.
enum class CommentSave {
  Saved,
  // The commentary file cannot be written (the message says why); the text
  // counts as changed again, so that the question comes again.
  NotWritten,
};

// A scene file that Open has read and not yet taken in.
struct SceneToOpen {
  std::string path;
  SceneRecord record;
  // The file as it was when it was read.
  FileIdentity seen;
};

// The scene commands and the start-up of the program as operations on one
// state, its start file and the commentary files, without a window. Each
// operation does its file work and its state changes in the program's order
// and says what happened; the caller asks its questions (file names, Yes or
// No) before, and shows the message and refreshes its display after.
//
// The session keeps of its own only the start file's path and what it saw
// of the scene file it last read or wrote (for the checks before Save); the
// main window and the taon editor act through one session, so that Save
// knows what the editor wrote.
class SceneSession {
 public:
  // Acts on `state`; `startFilePath` is the start file, fixed for the session.
  SceneSession(Global& state, std::string startFilePath) : g_(state), startFilePath_(std::move(startFilePath)) {}

  // The state the session acts on.
  Global& State() { return g_; }
  const Global& State() const { return g_; }
  // The start file's path.
  const std::string& StartFilePath() const { return startFilePath_; }

  // False while the figure is shown: Save, Save As and the velocity reset
  // then do nothing.
  bool SavesAllowed() const { return !g_.SpiralMode; }

  // Start-up, up to the view step sizes: the screen centre from the window's
  // outer width and the top of its bottom panel, the start values, then the
  // scene the start file names, the figure or the easy square. The front end
  // then shows the parameters and calls FinishStartUp.
  Outcome<StartFileLoad> StartUp(int outerWidth, int panTop);
  // The end of start-up: not running, and the run's time step 0.001, which
  // the time step field, filled before, does not show.
  void FinishStartUp();

  // The reload: leaves the figure and reads the scene the start file names
  // again, or builds the easy square. Keeps the step count.
  Outcome<StartFileLoad> Reload();

  // Open, first step: reads the scene file at `path` into `scene`. The
  // state does not change, whatever the result; when the file is the
  // current scene's and exists but cannot be read, a later Save asks first.
  Outcome<OpenResult> ReadSceneToOpen(const std::string& path, SceneToOpen& scene);
  // Open, second step: the start file is rewritten with the scene's path,
  // then the scene is taken in (figure left, step count 0). When the start
  // file cannot be written, the scene name and entry are as before.
  Outcome<OpenResult> TakeInScene(const SceneToOpen& scene);

  // What the front end must ask before Save writes over the current scene
  // file (the question in the message, No its default): whether the file
  // exists but could not be read when it was opened (at start-up, reload or
  // Open), or was changed by another program since this session read or
  // wrote it. Clear, with no message, when Save may go ahead.
  Outcome<SaveCheck> CheckBeforeSave() const;
  // Save: writes the state to the current scene file; names and start file stay.
  Outcome<SaveResult> Save();
  // Save As: writes the state to `path`; once it is written, `path` is the
  // scene name and the start file's entry.
  Outcome<SaveResult> SaveAs(const std::string& path);

  // The velocity reset: every slot's current and next-step velocities
  // become zero, positions stay. Nothing while the figure is shown or a run
  // is going (Stopped clear).
  ResetResult ResetVelocities();

  // The editor's OK: writes the state to `path`, makes it the scene name and
  // the start file's entry, and brings the next-step and plot values of
  // every present taon in line with its current values. Works also while
  // the figure is shown.
  Outcome<SaveResult> WriteEditedScene(const std::string& path);
  // The editor's Save As: writes the state to `path`; names, start file and
  // the taons' companions stay.
  Outcome<SaveResult> WriteSceneCopy(const std::string& path);
  // New, after the editor ended with OK: the edited scene is the one in use
  // (the figure is left) and the step count starts again.
  void TakeInEditedScene();

  // Writes `entry` as the whole start file, as an undone or redone change
  // left it; the state's entry takes it once it is written.
  Outcome<SaveResult> RestoreStartEntry(const std::string& entry);

  // The commentary of the current scene, its lines joined by '\n'; nothing
  // when its file cannot be read.
  std::optional<std::string> ReadCommentary() const;
  // The same of the scene file at `scenePath`, as Open would load it.
  static std::optional<std::string> ReadCommentaryOf(const std::string& scenePath);
  // Saves `text` as the current scene's commentary (lines separated by CR LF).
  Outcome<CommentSave> SaveCommentary(const std::string& text);
  // Marks the commentary text as changed.
  void NoteCommentaryChanged();
  // True once after each change: clears the mark, so that the question
  // whether to save is asked once per change.
  bool TakeCommentaryChange();

 private:
  // How start-up and the reload differ when they read the start file.
  struct StartFileRules {
    // Start-up: a start file that cannot be read counts as naming no scene,
    // and a missing one is created. The reload: it stops there.
    bool atStartUp;
    // The scene name when no scene is named.
    std::string_view nameWithoutScene;
  };

  // The start file's scene into the state, as start-up and the reload share it.
  Outcome<StartFileLoad> LoadFromStartFile(const StartFileRules& rules);
  // Writes the state to `path`, then names the scene and the start file's
  // entry so; the shared part of Save As and the editor's OK.
  Outcome<SaveResult> SaveUnderNewName(const std::string& path);

  Global& g_;
  std::string startFilePath_;
  KnownSceneFile sceneFile_;
};

}  // namespace orb
