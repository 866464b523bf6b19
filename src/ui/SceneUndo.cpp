// Scene changes as undo entries holding the scene before and after.
#include "ui/SceneUndo.h"

#include <algorithm>
#include <utility>

#include <QUndoCommand>

namespace orb {

namespace {

// One change of the scene: undo puts the scene before it back, redo the
// scene after it. Pushed once the change is made, so its first redo has
// nothing to do.
class SceneChange : public QUndoCommand {
 public:
  SceneChange(const QString& text, SceneSnapshot before, SceneSnapshot after, const SceneUndo::Apply& apply)
      : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)), apply_(apply) {}

  void undo() override { apply_(before_); }
  void redo() override {
    if (made_) apply_(after_);
    made_ = true;
  }

 private:
  SceneSnapshot before_, after_;
  const SceneUndo::Apply& apply_;
  bool made_ = false;
};

}  // namespace

SceneUndo::SceneUndo(Capture capture, Apply apply, std::size_t byteBound, QObject* parent)
    : QObject(parent), capture_(std::move(capture)), apply_(std::move(apply)) {
  setByteBound(byteBound);
}

void SceneUndo::setByteBound(std::size_t byteBound) {
  stack_.clear();
  dropped_ = false;
  // An entry holds two scenes; strings and the memo are small beside the arrays.
  const std::size_t entryBytes = 2 * sizeof(SceneSnapshot);
  stack_.setUndoLimit(static_cast<int>(std::max<std::size_t>(byteBound / entryBytes, 1)));
}

void SceneUndo::begin() {
  if (depth_++ == 0) before_ = capture_();
}

bool SceneUndo::end(const QString& text) {
  if (depth_ == 0 || --depth_ > 0) return false;
  SceneSnapshot after = capture_();
  if (SameScene(before_, after)) return false;
  const bool full = stack_.count() >= stack_.undoLimit() && stack_.index() == stack_.count();
  stack_.push(new SceneChange(text, std::move(before_), std::move(after), apply_));
  if (full && !dropped_) {
    dropped_ = true;
    emit oldestDropped();
  }
  return true;
}

}  // namespace orb
