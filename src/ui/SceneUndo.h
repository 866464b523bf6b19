#pragma once

#include <cstddef>
#include <functional>

#include <QObject>
#include <QString>
#include <QUndoStack>

#include "session/SceneSnapshot.h"

namespace orb {

// The undo of the scene's changes: each change is kept as the whole scene
// before and after it, so that undo and redo put either back bit for bit.
// The window says when a change begins and ends; a change whose scene came
// out the same is no entry. Changes begun inside another (an Open during a
// run) are part of the outer one. The entries are kept within a memory
// bound; the oldest go first, and `oldestDropped` says so.
class SceneUndo : public QObject {
  Q_OBJECT
 public:
  // Takes the window's scene as it stands; puts a snapshot back and redraws.
  using Capture = std::function<SceneSnapshot()>;
  using Apply = std::function<void(const SceneSnapshot&)>;

  static constexpr std::size_t DefaultByteBound = std::size_t{64} << 20;

  SceneUndo(Capture capture, Apply apply, std::size_t byteBound = DefaultByteBound, QObject* parent = nullptr);

  // Forgets every entry and keeps the next within `byteBound` bytes.
  void setByteBound(std::size_t byteBound);

  // Takes the scene before a change (only the outermost change's is kept).
  void begin();
  // True between begin and end.
  bool changing() const { return depth_ > 0; }
  // Ends a change; at the outermost, a changed scene becomes an entry named
  // `text` ("Edit Taon 17", shown as "Undo Edit Taon 17"). True when it did.
  bool end(const QString& text);
  // Undoes or redoes the last entry, putting its scene back.
  void undo() { stack_.undo(); }
  void redo() { stack_.redo(); }

  // The entries, their names, and the clean mark of the saved scene.
  QUndoStack& stack() { return stack_; }
  const QUndoStack& stack() const { return stack_; }
  // The most entries the memory bound allows.
  int entryLimit() const { return stack_.undoLimit(); }
  // True once the bound made the oldest entries go.
  bool droppedOldest() const { return dropped_; }

 signals:
  // The first time the oldest entries are dropped.
  void oldestDropped();

 private:
  Capture capture_;
  Apply apply_;
  QUndoStack stack_;
  SceneSnapshot before_;
  int depth_ = 0;
  bool dropped_ = false;
};

}  // namespace orb
