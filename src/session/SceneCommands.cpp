// The scene commands of the File menu and the velocity reset: Open, Save,
// Save As, and New's taking in of the edited scene.
#include <algorithm>

#include "session/SceneSession.h"
#include "storage/SceneFile.h"
#include "storage/StartFile.h"

namespace orb {

Outcome<OpenResult> SceneSession::ReadSceneToOpen(const std::string& path, SceneToOpen& scene) const {
  // The file is read before anything changes: a file that cannot be opened
  // or is short leaves the scene, its name and the start file as they were,
  // so that a later Save cannot write over the file that failed to open.
  SceneRecord record;
  if (const IoResult read = ReadSceneRecord(path, record); !read.ok())
    return {OpenResult::SceneUnreadable, ErrorMessage(read.error)};
  scene = {path, record};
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
  return {OpenResult::Opened, {}};
}

Outcome<SaveResult> SceneSession::Save() const {
  if (!SavesAllowed()) return {SaveResult::NothingToSave, {}};
  if (const IoResult written = WriteSceneFile(g_.SceneFileName, g_); !written.ok())
    return {SaveResult::SceneNotWritten, ErrorMessage(written.error)};
  return {SaveResult::Saved, {}};
}

Outcome<SaveResult> SceneSession::SaveAs(const std::string& path) {
  if (!SavesAllowed()) return {SaveResult::NothingToSave, {}};
  return SaveUnderNewName(path);
}

Outcome<SaveResult> SceneSession::SaveUnderNewName(const std::string& path) {
  // The chosen name becomes the scene's only once the scene is in it: a
  // failed write leaves the name of the file the scene really came from.
  if (const IoResult written = WriteSceneFile(path, g_); !written.ok())
    return {SaveResult::SceneNotWritten, ErrorMessage(written.error)};
  g_.SceneFileName = path;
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

void SceneSession::UseEditedScene() {
  g_.SpiralMode = 0;
  // A run goes on counting from its own count at its next step.
  g_.StepCount = 0;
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
