// A run's figures at regular steps, computed beside the run.
#include "session/StepDiagnostics.h"

#include <algorithm>
#include <utility>

#include "session/DiagnosticsTable.h"

namespace orb {

namespace {
// Room for the kept states that usually wait for their figures (a copy of
// the state is some 16 KB); more only when the figures' thread falls behind.
constexpr std::size_t kUsuallyWaiting = 64;
}  // namespace

StepDiagnostics::StepDiagnostics(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 2)) {
  // All the memory the series takes, at once: a long run's samples never
  // reallocate (the last step may come beyond the bound).
  samples_.reserve(capacity_ + 1);
  waiting_.reserve(kUsuallyWaiting);
}

void StepDiagnostics::Clear() {
  samples_.clear();
  waiting_.clear();
  // A batch under way is of the run before: its figures are dropped when
  // they come, without waiting for them here.
  staleBatch_ = diagnosis_.busy();
  batch_.clear();
  batchKept_ = 0;
  spacing_ = 1;
  begun_ = false;
}

void StepDiagnostics::Begin(const Global& g, const LawSettings& s) {
  Clear();
  spacing_ = every_ > 0 ? every_ : 1;
  begun_ = true;
  Keep({0, false}, g, s);
  Pump();
}

void StepDiagnostics::Record(std::int64_t made, const Global& g, const LawSettings& s) {
  if (!Wants(made)) return;
  // Thinning keeps step 0 and the multiples of the new spacing.
  while (samples_.size() + Waiting() >= capacity_) {
    Thin();
    if (made % spacing_ != 0) return;  // no longer on the thinned grid
  }
  Keep({made, false}, g, s);
  Pump();
}

std::int64_t StepDiagnostics::LastKept() const {
  if (!waiting_.empty()) return waiting_.back().kept.step;
  if (!batch_.empty()) return batch_.back().step;
  return samples_.empty() ? -1 : samples_.back().step;
}

void StepDiagnostics::Finish(std::int64_t made, const Global& g, const LawSettings& s) {
  if (!begun_) return;
  if (LastKept() != made) Keep({made, true}, g, s);
  begun_ = false;
  Pump();
}

void StepDiagnostics::Keep(Kept kept, const Global& g, const LawSettings& s) { waiting_.push_back({kept, {g, s}}); }

void StepDiagnostics::Thin() {
  spacing_ *= 2;
  std::erase_if(samples_, [this](const Sample& x) { return x.step % spacing_ != 0; });
  std::erase_if(waiting_, [this](const Pending& x) { return x.kept.step % spacing_ != 0; });
  // The batch under way keeps its steps: those off the grid are dropped when its figures come.
  batchKept_ = static_cast<std::size_t>(
      std::count_if(batch_.begin(), batch_.end(), [this](const Kept& k) { return k.last || k.step % spacing_ == 0; }));
}

void StepDiagnostics::TakeIn(const std::vector<SceneDiagnostics>& figures) {
  if (!staleBatch_) {
    for (std::size_t i = 0; i < figures.size() && i < batch_.size(); ++i)
      if (batch_[i].last || batch_[i].step % spacing_ == 0) samples_.push_back({batch_[i].step, figures[i]});
  }
  staleBatch_ = false;
  batch_.clear();
  batchKept_ = 0;
}

void StepDiagnostics::Pump() {
  if (diagnosis_.busy()) {
    auto figures = diagnosis_.takeIfReady();
    if (!figures) return;
    TakeIn(*figures);
  }
  if (waiting_.empty()) return;
  std::vector<BackgroundDiagnosis::Scene> scenes;
  scenes.reserve(waiting_.size());
  for (Pending& w : waiting_) {
    batch_.push_back(w.kept);
    scenes.push_back(std::move(w.scene));
  }
  batchKept_ = batch_.size();
  waiting_.clear();
  diagnosis_.start(std::move(scenes));
}

void StepDiagnostics::Complete() {
  while (diagnosis_.busy() || !waiting_.empty()) {
    if (auto figures = diagnosis_.takeWaiting()) TakeIn(*figures);
    Pump();
  }
}

std::string StepDiagnostics::Table() const {
  std::string text = DiagnosticsTableHeader();
  const Extended reference = samples_.empty() ? Extended(0) : samples_.front().figures.total;
  for (const Sample& s : samples_) text += DiagnosticsTableRow(s.step, s.figures, reference);
  return text;
}

}  // namespace orb
