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
  elapsed_ = 0;
  pass_ = -1;
  // A single candidate needs no pass.
  done_ = candidateCount_ == 1;
}

void CountCalibration::Record(std::int64_t ns) {
  if (done_) return;
  if (pass_ >= 0) {
    if (pass_ % 2 == 1) total_[(pass_ / 2) % candidateCount_] += ns;
    elapsed_ += ns;
  }
  ++pass_;
  // Whole rounds only, so that every candidate has as many passes.
  if (pass_ % (2 * candidateCount_) != 0) return;
  const int rounds = pass_ / (2 * candidateCount_);
  if (rounds >= MaxRounds || (rounds >= MinRounds && elapsed_ >= MinTotalNs)) Choose();
}

void CountCalibration::Choose() {
  done_ = true;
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
