#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/BackgroundDiagnosis.h"
#include "diagnostics/SceneDiagnostics.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb {

// The scene figures of a run at regular steps, for plots and the export:
// steps 0, K, 2K, ... of the run (steps made since it began) and its last
// step. When the next kept step would pass the bound, every second one is
// dropped and K doubles, as the run's history does, so the kept steps stay
// evenly spaced over the whole run. K starts at 1, or at the setting
// "record every N steps".
//
// The run pays only a copy of the state at a kept step: the figures
// (DiagnoseScene, about one force pass) are computed on a thread of their
// own, in batches, whenever the previous batch is done.
class StepDiagnostics {
 public:
  struct Sample {
    std::int64_t step = 0;  // steps made in the run
    SceneDiagnostics figures;
  };

  // At most `capacity` kept steps (at least 2).
  explicit StepDiagnostics(std::size_t capacity = 2000);

  // Keep every `every` steps from the next run on; 0 is automatic (from 1).
  void SetEvery(std::int64_t every) { every_ = every < 0 ? 0 : every; }
  std::int64_t Every() const { return every_; }

  // A run begins from g under settings s: the series of the run before is gone.
  void Begin(const Global& g, const LawSettings& s);
  // Whether the state after `made` steps is to be kept.
  bool Wants(std::int64_t made) const { return begun_ && made % spacing_ == 0; }
  // Keeps the state after `made` steps (a step Wants), thinning first when
  // it would not fit; hands finished figures in and starts the next batch.
  void Record(std::int64_t made, const Global& g, const LawSettings& s);
  // The run's last state, kept whether or not it is on the grid.
  void Finish(std::int64_t made, const Global& g, const LawSettings& s);
  // Hands finished figures in and starts the next batch, without waiting.
  void Pump();
  // Waits until every kept state has its figures.
  void Complete();
  // Forgets every sample, as when another scene replaces the one that ran.
  void Clear();

  // The kept steps whose figures are computed, ascending.
  const std::vector<Sample>& Samples() const { return samples_; }
  // Kept steps still waiting for their figures.
  std::size_t Waiting() const { return waiting_.size() + batchKept_; }
  // Steps between two kept steps.
  std::int64_t Spacing() const { return spacing_; }
  std::size_t Capacity() const { return capacity_; }

  // The kept samples as the table tgrv run --diagnostics writes (DiagnosticsTable.h).
  std::string Table() const;

 private:
  struct Kept {
    std::int64_t step;
    bool last;  // the run's last step, kept off the grid too
  };
  struct Pending {
    Kept kept;
    BackgroundDiagnosis::Scene scene;
  };
  void Keep(Kept kept, const Global& g, const LawSettings& s);
  void Thin();
  void TakeIn(const std::vector<SceneDiagnostics>& figures);
  std::int64_t LastKept() const;

  std::size_t capacity_;
  std::int64_t every_ = 0;
  std::int64_t spacing_ = 1;
  bool begun_ = false;
  std::vector<Sample> samples_;
  std::vector<Pending> waiting_;  // kept, not yet handed over
  std::vector<Kept> batch_;       // the steps of the batch under way, as handed over
  std::size_t batchKept_ = 0;     // of them, those still on the grid
  bool staleBatch_ = false;       // the batch under way is of a series since cleared
  BackgroundDiagnosis diagnosis_;
};

}  // namespace orb
