#pragma once

#include <cstdint>

namespace orb::threads {

// Chooses a thread count once, from the wall times of a few passes at a few
// counts: the rule's count (every processor allowed, capped by the work) and
// its halves down to one thread, in turn, after one pass that warms the
// threads up. Each count runs two passes in a row and only the second is
// counted: the first after a change of count wakes the threads that slept
// through the smaller counts' passes, which a run on one count never pays. It goes round the candidates at least MinRounds times, and on
// until the calibration has taken MinTotalNs in all (at most MaxRounds), so
// that on a busy machine it lasts some time slices of the kernel: a thread
// that loses its processor holds a pass up for a long while now and then,
// and what a run gets is the total. The count whose passes took least in
// all wins; within a tenth of the least, the larger count. It is made when
// an engine starts or its work changes, so a run sees the load present when
// it starts, and then stays fixed: no search goes on and nothing of the
// machine is sampled. Integer arithmetic only (it runs inside a step, whose
// floating-point flags are the law's).
class CountCalibration {
 public:
  // Starts over for work whose count by the rule is `ruleCount`.
  void Start(int ruleCount);

  // The count of the next pass: while calibrating the candidates in turn,
  // then the chosen one.
  int Next() const { return done_ ? chosen_ : candidates_[pass_ < 0 ? 0 : (pass_ / 2) % candidateCount_]; }

  // Tells the wall time of a pass run on Next().
  void Record(std::int64_t ns);

  bool Done() const { return done_; }

  static constexpr int MinRounds = 3;
  static constexpr int MaxRounds = 40;
  static constexpr std::int64_t MinTotalNs = 20'000'000;
  // The most candidates: halves of 16 down to 1.
  static constexpr int MaxCandidates = 5;

 private:
  void Choose();

  int candidateCount_ = 1;
  int candidates_[MaxCandidates] = {1};
  std::int64_t total_[MaxCandidates] = {};
  std::int64_t elapsed_ = 0;
  int pass_ = 0;  // -1: the warm-up pass
  bool done_ = true;
  int chosen_ = 1;
};

}  // namespace orb::threads
