#include "diagnostics/DiagnosticsSeries.h"

#include <algorithm>

namespace orb {

DiagnosticsSeries::DiagnosticsSeries(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 2)) {
  samples_.reserve(capacity_);
}

void DiagnosticsSeries::add(const DiagnosticsSample& sample) {
  // The kept sample at position i is the offered sample i × stride since the
  // last clear; a thinning keeps the even positions, which keeps that true
  // for twice the stride.
  const std::size_t index = offered_++;
  if (index % stride_ != 0) return;
  if (samples_.size() == capacity_) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < samples_.size(); i += 2) samples_[kept++] = samples_[i];
    samples_.resize(kept);
    stride_ *= 2;
    if (index % stride_ != 0) return;
  }
  samples_.push_back(sample);
}

void DiagnosticsSeries::clear() {
  samples_.clear();
  stride_ = 1;
  offered_ = 0;
}

}  // namespace orb
