#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "session/SceneSnapshot.h"

namespace orb {

// The history of one run: a snapshot of the scene every `Spacing()` steps,
// kept within a memory bound. It starts with a snapshot after every step;
// when the next one would pass the bound, every second snapshot is dropped
// and the spacing doubles, so that the kept steps stay evenly spaced over the
// whole run, however long it gets; the run's last state is kept at its end.
class RunHistory {
 public:
  // One kept state: the steps the run had made, and the scene then.
  struct Entry {
    std::int64_t stepsMade;
    SceneSnapshot scene;
  };

  static constexpr std::size_t DefaultByteBound = std::size_t{64} << 20;

  // A history kept within `byteBound` bytes of snapshots (at least two are kept).
  explicit RunHistory(std::size_t byteBound = DefaultByteBound) : byteBound_(byteBound) {}

  // Starts the history of a new run from its first state (0 steps made);
  // the history of the run before is gone.
  void Begin(SceneSnapshot start);
  // True when the state after `stepsMade` steps is to be kept: the caller
  // takes a snapshot only then.
  bool Wants(std::int64_t stepsMade) const { return !entries_.empty() && stepsMade % spacing_ == 0; }
  // Keeps the state after `stepsMade` steps (a step Wants), thinning first
  // when it would not fit.
  void Record(std::int64_t stepsMade, SceneSnapshot scene);
  // Keeps the run's last state, `stepsMade` steps, as the last entry when
  // the grid has not kept it, so that the timeline ends where the run did.
  // The run records nothing after it.
  void Finish(std::int64_t stepsMade, SceneSnapshot scene);
  // Forgets every state, as when another scene replaces the one that ran.
  void Clear();

  // The kept states, by ascending steps made; empty before the first run.
  const std::vector<Entry>& Entries() const { return entries_; }
  // Steps between two kept states.
  std::int64_t Spacing() const { return spacing_; }
  // The memory the kept snapshots take.
  std::size_t Bytes() const { return bytes_; }
  std::size_t ByteBound() const { return byteBound_; }

 private:
  // Drops every kept state whose step is no multiple of twice the spacing.
  void Thin();

  std::size_t byteBound_;
  std::vector<Entry> entries_;
  std::int64_t spacing_ = 1;
  std::size_t bytes_ = 0;
};

}  // namespace orb
