#include "DiagnosticsRecorder.h"

#include "FigureText.h"
#include "diagnostics/SceneDiagnostics.h"

namespace tgrv {

DiagnosticsRecorder::DiagnosticsRecorder(std::ostream& out, const orb::LawSettings& s, std::int64_t every)
    : out_(out), settings_(s), every_(every) {}

void DiagnosticsRecorder::Start(const orb::Global& g) {
  out_ << "step,kinetic,potential,total,drift,px,py,pz,closest_k,closest_j,closest_distance,conserved\n";
  reference_ = orb::DiagnoseScene(g, settings_).total;
  Row(0, g);
}

void DiagnosticsRecorder::StepMade(std::int64_t made, const orb::Global& g) {
  if (made % every_ == 0) Row(made, g);
}

void DiagnosticsRecorder::Finish(std::int64_t made, const orb::Global& g) {
  if (made != lastRow_) Row(made, g);
}

void DiagnosticsRecorder::Row(std::int64_t step, const orb::Global& g) {
  const orb::SceneDiagnostics d = orb::DiagnoseScene(g, settings_);
  const bool pair = d.closest.k != 0;
  out_ << step << ',' << FigureText(d.kinetic) << ',' << FigureText(d.potential) << ',' << FigureText(d.total) << ','
       << FigureText(orb::RelativeEnergyDrift(d.total, reference_)) << ',' << FigureText(d.momentum[0]) << ','
       << FigureText(d.momentum[1]) << ',' << FigureText(d.momentum[2]) << ',' << d.closest.k << ',' << d.closest.j << ','
       << (pair ? FigureText(d.closest.distance) : "nan") << ',' << (d.conserving ? '1' : '0') << '\n';
  lastRow_ = step;
}

}  // namespace tgrv
