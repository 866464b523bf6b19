// The taon editor's writes: OK makes the written scene the current one,
// Save As writes a copy.
#include "session/SceneSession.h"
#include "storage/SceneFile.h"

namespace orb {

Outcome<SaveResult> SceneSession::WriteEditedScene(const std::string& path) {
  Outcome<SaveResult> saved = SaveUnderNewName(path);
  if (saved.result != SaveResult::Saved) return saved;
  // The written scene becomes the one that is drawn and stepped; absent
  // taons keep their plot and next-step values.
  for (int k = 1; k <= MaxTaons; ++k) {
    if (g_.TaonPresent[k] != 0) AlignCompanions(g_, k);
  }
  return saved;
}

Outcome<SaveResult> SceneSession::WriteSceneCopy(const std::string& path) {
  FileIdentity written;
  if (const IoResult result = WriteSceneFile(path, g_, &written); !result.ok())
    return {SaveResult::SceneNotWritten, ErrorMessage(result.error)};
  // A copy written over the current scene's own file is what Save finds there.
  if (path == g_.SceneFileName) sceneFile_.NoteWritten(path, written);
  return {SaveResult::Saved, {}};
}

}  // namespace orb
