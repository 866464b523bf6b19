/*
 * Writes a run's figures as rows, with Start called first because it fixes the energy that later
 * drifts are measured against.
 */
#include "DiagnosticsRecorder.h"

#include "diagnostics/SceneDiagnostics.h"
#include "session/DiagnosticsTable.h"

namespace tgrv {

DiagnosticsRecorder::DiagnosticsRecorder(std::ostream& out, const orb::LawSettings& s, std::int64_t every)
    : out_(out), settings_(s), every_(every) {}

void DiagnosticsRecorder::Start(const orb::Global& g) {
  out_ << orb::DiagnosticsTableHeader();
  reference_ = orb::DiagnoseScene(g, settings_).total;
  Row(0, g);
}

void DiagnosticsRecorder::StepMade(std::int64_t made, const orb::Global& g) {
  if (made % every_ == 0) Row(made, g);
}

void DiagnosticsRecorder::Finish(std::int64_t made, const orb::Global& g) {
  // With every 10 and 25 steps, StepMade writes 10 and 20 and this adds 25; after 20 steps it adds
  // nothing.
  if (made != lastRow_) Row(made, g);
}

void DiagnosticsRecorder::Row(std::int64_t step, const orb::Global& g) {
  out_ << orb::DiagnosticsTableRow(step, orb::DiagnoseScene(g, settings_), reference_);
  lastRow_ = step;
}

}  // namespace tgrv
