#include "threads/CountCalibration.h"

#include <algorithm>

namespace orb::threads {

void CountCalibration::Start(int ruleCount) {
  candidateCount_ = 0;
  for (int n = std::max(1, ruleCount);; n = (n + 1) / 2) {
    candidates_[candidateCount_] = n;
    total_[candidateCount_++] = 0;
    if (n == 1 || candidateCount_ == MaxCandidates) break;
  }
  chosen_ = candidates_[0];
  // A single candidate needs no pass.
  pass_ = candidateCount_ == 1 ? Passes() : -1;
}

void CountCalibration::Record(std::int64_t ns) {
  if (Done()) return;
  if (pass_ >= 0) total_[pass_ % candidateCount_] += ns;
  if (++pass_ == Passes()) Choose();
}

void CountCalibration::Choose() {
  int fastest = 0;
  for (int c = 1; c < candidateCount_; ++c)
    if (total_[c] < total_[fastest]) fastest = c;
  // Candidates go from the largest count down: the first within a tenth of
  // the fastest is the largest such.
  for (int c = 0; c < candidateCount_; ++c)
    if (total_[c] * 10 <= total_[fastest] * 11) {
      chosen_ = candidates_[c];
      return;
    }
}

}  // namespace orb::threads
