// The commentary file of the current scene: reading, saving, and the mark
// of a changed text.
#include "session/SceneSession.h"
#include "storage/CommentFile.h"

namespace orb {

std::optional<std::string> SceneSession::ReadCommentary() const { return ReadCommentaryOf(g_.SceneFileName); }

std::optional<std::string> SceneSession::ReadCommentaryOf(const std::string& scenePath) {
  return ReadCommentFile(CommentFileName(scenePath));
}

Outcome<CommentSave> SceneSession::SaveCommentary(const std::string& text) {
  // The name follows the scene name as it is now: after Save As the text
  // goes beside the new file.
  if (const IoResult written = WriteCommentFile(CommentFileName(g_.SceneFileName), text); !written.ok()) {
    // The text is still unsaved: the question comes again.
    g_.CommentChanged = 1;
    return {CommentSave::NotWritten, ErrorMessage(written.error)};
  }
  return {CommentSave::Saved, {}};
}

void SceneSession::NoteCommentaryChanged() { g_.CommentChanged = 1; }

bool SceneSession::TakeCommentaryChange() {
  if (!g_.CommentChanged) return false;
  g_.CommentChanged = 0;
  return true;
}

}  // namespace orb
