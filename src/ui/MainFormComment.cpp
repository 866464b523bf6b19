// The commentary memo of the main window: loading a scene's commentary file,
// noticing changes, and the question to save them when the memo is left.
#include <optional>

#include <QPlainTextEdit>

#include "storage/CommentFile.h"
#include "ui/MainForm.h"
#include "ui/SceneNameText.h"
#include "ui/UserPrompts.h"

namespace orb {

namespace {

std::optional<QString> ReadCommentText(const std::string& path) {
  const std::optional<std::string> text = ReadCommentFile(path);
  if (!text) return std::nullopt;
  return QString::fromLocal8Bit(QByteArray::fromStdString(*text));
}

}  // namespace

void TMainForm::LoadComment() {
  // A scene without a commentary file leaves the memo as it is.
  const std::optional<QString> loaded = ReadCommentText(CommentFileName(g_.SceneFileName));
  if (!loaded) return;
  commentStored_ = *loaded;
  // The same text is not set again, so that it raises no change.
  if (*loaded != Comment->toPlainText()) Comment->setPlainText(*loaded);
}

void TMainForm::CommentChange() { g_.CommentChanged = 1; }

void TMainForm::CommentExit() {
  if (!g_.CommentChanged) return;
  g_.CommentChanged = 0;
  // No (or a box closed otherwise) keeps the text unsaved until the next change.
  if (!prompts_.askYesNo(this, QStringLiteral("The text was changed. Save now?"))) return;

  const QString text = Comment->toPlainText();
  const IoResult written =
      WriteCommentFile(CommentFileName(g_.SceneFileName), text.toLocal8Bit().toStdString());
  if (!written.ok()) {
    // The text is still unsaved: the question comes again when the memo is next left.
    g_.CommentChanged = 1;
    showIoError(written.error);
    return;
  }
  commentStored_ = text;
}

bool TMainForm::commentHasUnsavedText() const {
  return g_.CommentChanged && Comment->toPlainText() != commentStored_;
}

void TMainForm::askBeforeCommentIsReplaced(const std::string& commentPath) {
  if (!commentHasUnsavedText()) return;
  const std::optional<QString> next = ReadCommentText(commentPath);
  if (next && *next != Comment->toPlainText()) CommentExit();
}

}  // namespace orb
