// A run's snapshots, evenly thinned to stay within their memory bound.
#include "session/RunHistory.h"

#include <utility>

namespace orb {

void RunHistory::Begin(SceneSnapshot start) {
  entries_.clear();
  entries_.shrink_to_fit();
  spacing_ = 1;
  bytes_ = SnapshotBytes(start);
  // Room for all the bound allows, so that growing never holds two copies.
  entries_.reserve(byteBound_ / bytes_ + 2);
  entries_.push_back({0, std::move(start)});
}

void RunHistory::Record(std::int64_t stepsMade, SceneSnapshot scene) {
  const std::size_t bytes = SnapshotBytes(scene);
  // Thinning keeps step 0 and the multiples of the new spacing; two kept
  // states are the least a timeline needs, whatever the bound.
  while (entries_.size() >= 2 && bytes_ + bytes > byteBound_) Thin();
  if (stepsMade % spacing_ != 0) return;  // no longer on the thinned grid
  bytes_ += bytes;
  entries_.push_back({stepsMade, std::move(scene)});
}

void RunHistory::Finish(std::int64_t stepsMade, SceneSnapshot scene) {
  if (entries_.empty() || entries_.back().stepsMade == stepsMade) return;
  // Thinned first as Record would, but kept whatever the grid: one state
  // past the grid's last is what the timeline needs to reach the end.
  const std::size_t bytes = SnapshotBytes(scene);
  while (entries_.size() >= 2 && bytes_ + bytes > byteBound_) Thin();
  bytes_ += bytes;
  entries_.push_back({stepsMade, std::move(scene)});
}

void RunHistory::Clear() {
  entries_.clear();
  entries_.shrink_to_fit();
  spacing_ = 1;
  bytes_ = 0;
}

void RunHistory::Thin() {
  spacing_ *= 2;
  std::size_t kept = 0;
  bytes_ = 0;
  for (Entry& e : entries_) {
    if (e.stepsMade % spacing_ != 0) continue;
    bytes_ += SnapshotBytes(e.scene);
    entries_[kept++] = std::move(e);
  }
  entries_.resize(kept);
}

}  // namespace orb
