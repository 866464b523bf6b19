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

Outcome<SaveResult> SceneSession::WriteSceneCopy(const std::string& path) const {
  if (const IoResult written = WriteSceneFile(path, g_); !written.ok())
    return {SaveResult::SceneNotWritten, ErrorMessage(written.error)};
  return {SaveResult::Saved, {}};
}

}  // namespace orb
