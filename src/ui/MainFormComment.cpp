// The commentary memo of the main window: showing a scene's commentary,
// noticing changes, and the question to save them when the memo is left.
// The session reads and writes the commentary files.
#include <optional>

#include <QPlainTextEdit>

#include "ui/MainForm.h"
#include "ui/SceneNameText.h"
#include "ui/SessionMessageBox.h"
#include "ui/UserPrompts.h"

namespace orb {

namespace {

// Commentary file text as the memo shows it.
std::optional<QString> MemoText(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return QString::fromLocal8Bit(QByteArray::fromStdString(*text));
}

}  // namespace

void TMainForm::LoadComment() {
  // A scene without a commentary file leaves the memo as it is.
  const std::optional<QString> loaded = MemoText(session_.ReadCommentary());
  if (!loaded) return;
  commentStored_ = *loaded;
  // The same text is not set again, so that it raises no change.
  if (*loaded != Comment->toPlainText()) Comment->setPlainText(*loaded);
}

void TMainForm::CommentChange() { session_.NoteCommentaryChanged(); }

void TMainForm::CommentExit() {
  if (!session_.TakeCommentaryChange()) return;
  // No (or a box closed otherwise) keeps the text unsaved until the next change.
  if (!prompts_.askYesNo(this, QStringLiteral("The text was changed. Save now?"))) return;

  const QString text = Comment->toPlainText();
  const Outcome<CommentSave> saved = session_.SaveCommentary(text.toLocal8Bit().toStdString());
  if (saved.result != CommentSave::Saved) {
    // The session counts the text as changed again: the question comes when the memo is next left.
    ShowSessionMessage(prompts_, this, saved.message);
    return;
  }
  commentStored_ = text;
}

bool TMainForm::commentHasUnsavedText() const {
  return g_.CommentChanged && Comment->toPlainText() != commentStored_;
}

void TMainForm::askBeforeCommentIsReplaced(const std::string& scenePath) {
  if (!commentHasUnsavedText()) return;
  // Only a read, to compare: the load itself comes after Open has taken the scene in.
  const std::optional<QString> next = MemoText(SceneSession::ReadCommentaryOf(scenePath));
  if (next && *next != Comment->toPlainText()) CommentExit();
}

}  // namespace orb
