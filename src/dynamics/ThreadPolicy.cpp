#include "dynamics/ThreadPolicy.h"

#include <algorithm>
#include <cstdlib>

namespace orb::detail {

namespace {

// Counts worth telling apart: every count up to four, then steps of two, as
// one more thread matters less the more there are.
constexpr int Rungs[] = {1, 2, 3, 4, 6, 8, 10, 12, 14, 16};

// A trial's measure of one count: the mean without its largest time, so that
// one pass that lost its core to another program does not decide alone,
// while frequent losses still count.
std::int64_t TrialMean(const std::int64_t (&times)[ThreadPolicy::TrialPasses]) {
  std::int64_t sum = 0, largest = times[0];
  for (std::int64_t t : times) {
    sum += t;
    largest = std::max(largest, t);
  }
  return (sum - largest) / (ThreadPolicy::TrialPasses - 1);
}

// A count with more threads must be faster by this many percent to be taken;
// one with fewer is taken unless slower by the second.
constexpr std::int64_t GainForMorePercent = 4;
constexpr std::int64_t SlackForFewerPercent = 2;
// A settled count whose running mean moved this many percent away from its
// trial's measure is tried against its neighbours again soon.
constexpr std::int64_t DriftPercent = 25;
// The running mean moves by this fraction of the difference at each pass.
constexpr std::int64_t RecentDivisor = 5;

}  // namespace

void ThreadPolicy::Reset(int cap, std::uint64_t key, int start) {
  key_ = key;
  cap_ = cap;
  rungs_ = 0;
  for (int n : Rungs)
    if (n < cap) ladder_[rungs_++] = n;
  ladder_[rungs_++] = cap;
  index_ = 0;
  for (int i = 0; i < rungs_; ++i)
    if (std::abs(ladder_[i] - start) < std::abs(ladder_[index_] - start)) index_ = i;
  recent_ = reference_ = 0;
  wait_[Up] = wait_[Down] = FirstWait;
  // The first guess is only a guess: try both ways at once.
  due_[Up] = due_[Down] = 2;
  trying_ = false;
}

int ThreadPolicy::Choose(int cap, std::uint64_t key, int start) {
  cap = std::max(1, cap);
  if (cap != cap_ || key != key_) Reset(cap, key, start);
  if (!trying_) return ladder_[index_];
  // Alternate: even passes on the settled count, odd on the candidate.
  return trialPass_ % 2 == 0 ? ladder_[index_] : ladder_[candidate_];
}

int ThreadPolicy::Neighbour(Direction d) const {
  const int i = d == Up ? index_ + 1 : index_ - 1;
  return i >= 0 && i < rungs_ ? i : -1;
}

void ThreadPolicy::StartTrial(Direction d, int candidate) {
  trying_ = true;
  trialDirection_ = d;
  candidate_ = candidate;
  trialPass_ = 0;
  lastTried_ = d;
}

void ThreadPolicy::Record(int threads, std::int64_t ns) {
  if (trying_) {
    const bool onCandidate = trialPass_ % 2 == 1;
    if (threads != (onCandidate ? ladder_[candidate_] : ladder_[index_])) return;
    // Through a plain pointer: GCC's bounds check misreads a subscript of a
    // conditional between two arrays.
    std::int64_t* const times = onCandidate ? candidateTimes_ : settledTimes_;
    times[trialPass_ / 2] = ns;
    if (++trialPass_ == 2 * TrialPasses) Decide();
    return;
  }
  if (threads != ladder_[index_]) return;
  recent_ = recent_ == 0 ? ns : recent_ + (ns - recent_) / RecentDivisor;
  const bool slower = recent_ * 100 > reference_ * (100 + DriftPercent);
  if (reference_ != 0 && (slower || recent_ * 100 < reference_ * (100 - DriftPercent))) {
    // The machine or the work changed under the settled count. Slower, it
    // may be another program on the cores, which can make every count above
    // one thread slower than one thread: that is tried first.
    wait_[Up] = wait_[Down] = FirstWait;
    due_[Up] = std::min(due_[Up], 2);
    due_[Down] = std::min(due_[Down], 2);
    reference_ = recent_;
    if (slower && index_ > 1) {
      StartTrial(Down, 0);
      return;
    }
  }
  --due_[Up];
  --due_[Down];
  const bool upDue = due_[Up] <= 0 && Neighbour(Up) >= 0;
  const bool downDue = due_[Down] <= 0 && Neighbour(Down) >= 0;
  if (upDue && downDue) {
    const Direction d = lastTried_ == Up ? Down : Up;
    StartTrial(d, Neighbour(d));
  } else if (upDue) {
    StartTrial(Up, Neighbour(Up));
  } else if (downDue) {
    StartTrial(Down, Neighbour(Down));
  }
  // A direction with no neighbour stays due, for when the ladder allows it.
}

void ThreadPolicy::Decide() {
  trying_ = false;
  const Direction d = trialDirection_;
  const Direction other = d == Up ? Down : Up;
  const std::int64_t settled = TrialMean(settledTimes_);
  const std::int64_t candidate = TrialMean(candidateTimes_);
  const bool taken = d == Up ? candidate * 100 < settled * (100 - GainForMorePercent)
                             : candidate * 100 < settled * (100 + SlackForFewerPercent);
  if (taken) {
    index_ = candidate_;
    ++changes_;
    // Go on the same way soon; the way back was just measured.
    wait_[d] = FirstWait;
    due_[d] = 2;
    due_[other] = std::max(due_[other], wait_[other]);
    recent_ = reference_ = candidate;
  } else {
    wait_[d] = std::min(2 * wait_[d], LongestWait);
    due_[d] = wait_[d];
    recent_ = reference_ = settled;
  }
}

}  // namespace orb::detail
