// The scene commands of the File menu and the velocity reset: Open, Save,
// Save As, and New's taking in of the edited scene.
#include <algorithm>

#include "session/SceneSession.h"
#include "storage/SceneFile.h"
#include "storage/StartFile.h"

namespace orb {

Outcome<OpenResult> SceneSession::ReadSceneToOpen(const std::string& path, SceneToOpen& scene) {
  // The file is read before anything changes: a file that cannot be opened
  // or is short leaves the scene, its name and the start file as they were,
  // so that a later Save cannot write over the file that failed to open.
  const FileIdentity seen = IdentifyFile(path);
  SceneRecord record;
  if (const IoResult read = ReadSceneRecord(path, record); !read.ok()) {
    // Unless it is the current scene's own file: Save would then write
    // over what might still be recovered from it.
    if (path == g_.SceneFileName) sceneFile_.NoteRead(path, seen, !read.missing);
    return {OpenResult::SceneUnreadable, ErrorMessage(read.error)};
  }
  scene = {path, record, seen};
  return {OpenResult::Read, {}};
}

Outcome<OpenResult> SceneSession::TakeInScene(const SceneToOpen& scene) {
  // The start file names the scene before the scene is taken in: when it
  // cannot be written, the command ends with nothing changed.
  const std::string previousName = g_.SceneFileName;
  const std::string previousEntry = g_.StartEntry;
  g_.SceneFileName = scene.path;
  if (const IoResult started = WriteStartFile(startFilePath_, g_); !started.ok()) {
    g_.SceneFileName = previousName;
    g_.StartEntry = previousEntry;
    return {OpenResult::StartFileNotWritten, ErrorMessage(started.error)};
  }
  g_.SpiralMode = 0;
  // During a run the new scene is stepped from its next step on.
  UnpackScene(scene.record, g_);
  g_.StepCount = 0;
  g_.SimulatedTime = 0;
  sceneFile_.NoteRead(scene.path, scene.seen, false);
  return {OpenResult::Opened, {}};
}

Outcome<SaveCheck> SceneSession::CheckBeforeSave() const {
  if (!SavesAllowed()) return {SaveCheck::Clear, {}};
  const std::string& name = g_.SceneFileName;
  switch (sceneFile_.CheckBeforeWriting(name)) {
    case SaveCheck::Clear: break;
    case SaveCheck::Unreadable:
      return {SaveCheck::Unreadable, QuestionMessage("The file '" + name + "' could not be read. Replace it?")};
    case SaveCheck::ChangedElsewhere:
      return {SaveCheck::ChangedElsewhere,
              QuestionMessage("The file '" + name +
                              "' was changed by another program since it was opened or saved. Replace it?")};
  }
  return {SaveCheck::Clear, {}};
}

Outcome<SaveResult> SceneSession::Save() {
  if (!SavesAllowed()) return {SaveResult::NothingToSave, {}};
  FileIdentity written;
  if (const IoResult result = WriteSceneFile(g_.SceneFileName, g_, &written); !result.ok())
    return {SaveResult::SceneNotWritten, ErrorMessage(result.error)};
  sceneFile_.NoteWritten(g_.SceneFileName, written);
  return {SaveResult::Saved, {}};
}

Outcome<SaveResult> SceneSession::SaveAs(const std::string& path) {
  if (!SavesAllowed()) return {SaveResult::NothingToSave, {}};
  return SaveUnderNewName(path);
}

Outcome<SaveResult> SceneSession::SaveUnderNewName(const std::string& path) {
  // The chosen name becomes the scene's only once the scene is in it: a
  // failed write leaves the name of the file the scene really came from.
  FileIdentity written;
  if (const IoResult result = WriteSceneFile(path, g_, &written); !result.ok())
    return {SaveResult::SceneNotWritten, ErrorMessage(result.error)};
  g_.SceneFileName = path;
  sceneFile_.NoteWritten(path, written);
  if (const IoResult started = WriteStartFile(startFilePath_, g_); !started.ok())
    return {SaveResult::StartFileNotWritten, ErrorMessage(started.error)};
  return {SaveResult::Saved, {}};
}

ResetResult SceneSession::ResetVelocities() {
  if (!SavesAllowed() || !g_.Stopped) return ResetResult::NothingDone;
  // Absent slots too: their velocities are stored with the scene.
  const int count = std::min(g_.TaonCount, MaxTaons);
  for (int k = 1; k <= count; ++k) {
    g_.U[k] = g_.V[k] = g_.W[k] = 0;
    g_.UNext[k] = g_.VNext[k] = g_.WNext[k] = 0;
  }
  return ResetResult::VelocitiesZeroed;
}

void SceneSession::TakeInEditedScene() {
  g_.SpiralMode = 0;
  // A run goes on counting from its own count at its next step.
  g_.StepCount = 0;
  g_.SimulatedTime = 0;
}

Outcome<SaveResult> SceneSession::RestoreStartEntry(const std::string& entry) {
  // The start file is written from a scene name; the entry may be one that
  // no longer matches the scene's name, so it goes through a scratch state.
  Global named;
  named.SceneFileName = entry;
  if (const IoResult written = WriteStartFile(startFilePath_, named); !written.ok())
    return {SaveResult::StartFileNotWritten, ErrorMessage(written.error)};
  g_.StartEntry = entry;
  return {SaveResult::Saved, {}};
}

}  // namespace orb
