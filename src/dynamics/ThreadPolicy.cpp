#include "dynamics/ThreadPolicy.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <cstdlib>

namespace orb::detail {

namespace {

// Counts worth telling apart: each a third or so more than the one below,
// so that a step up gains enough to show through the noise of a busy
// machine.
constexpr int Rungs[] = {1, 2, 3, 4, 6, 8, 11, 16};

// The first n of times in ascending order in sorted, the rest after them.
void SortPasses(const std::int64_t* times, int n, std::int64_t (&sorted)[ThreadPolicy::TrialPasses]) {
  std::fill(std::begin(sorted), std::end(sorted), std::numeric_limits<std::int64_t>::max());
  std::copy(times, times + std::clamp(n, 0, ThreadPolicy::TrialPasses), sorted);
  std::sort(std::begin(sorted), std::end(sorted));
}

// A trial's measure of one count: the median of its n passes, so that a few
// passes that waited for a thread without a core (or lost the caller's core)
// do not decide alone on a busy machine.
std::int64_t MedianOfSorted(const std::int64_t (&sorted)[ThreadPolicy::TrialPasses], int n) {
  return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

std::int64_t TrialMedian(const std::int64_t* times, int n) {
  std::int64_t sorted[ThreadPolicy::TrialPasses];
  SortPasses(times, n, sorted);
  return MedianOfSorted(sorted, n);
}

// How far apart a trial's n passes on one count lie, in percent of their
// median: the spread of the middle ones (second smallest to second largest;
// none told for fewer than four passes).
std::int64_t TrialSpreadPercent(const std::int64_t* times, int n) {
  if (n < 4) return 0;
  std::int64_t sorted[ThreadPolicy::TrialPasses];
  SortPasses(times, n, sorted);
  const std::int64_t median = MedianOfSorted(sorted, n);
  return median <= 0 ? 0 : (sorted[n - 2] - sorted[1]) * 100 / median;
}

// A count with more threads must be faster by this many percent to be taken;
// one with fewer is taken unless slower (it saves processor time, and the
// margins keep noise from moving the count to and fro). Both must besides
// be faster beyond the noise of the trial's passes (NoisePercent).
constexpr std::int64_t GainForMorePercent = 5;
// One thread is taken in a trial against it only when faster by this many
// percent. Its two runs count too few passes to tell their spread, and on a
// busy machine one thread is the count hardest to leave: a trial up from it
// wakes a thread that slept through the one-thread passes and gets its
// processor late (beside 15 busy programs, 2 threads came out slower than
// one in every such trial, and 1.2 times as fast over a run).
constexpr std::int64_t BottomGainPercent = 10;
// A settled count whose running mean stayed this many percent away from its
// trial's measure for this many passes is tried against its neighbours
// again soon (a single slow pass is noise, a run of them a change).
constexpr std::int64_t DriftPercent = 25;
constexpr int DriftPasses = 16;
// The running mean moves by this fraction of the difference at each pass.
constexpr std::int64_t RecentDivisor = 5;
// On a shared machine a count may spend this many percent of one thread's
// processor time per pass, as its trials measure it: half again. The engine
// counts from the start of one pass to the next, so that what the threads
// spend spinning between passes is in it. A trial leaves out the cycles that
// hold its switches (threads woken, caches cold), and so measures what a
// count spends over a run (8 threads beside 7 busy programs: 1.45 to 1.6
// times one thread's in trials, 1.5 to 1.6 over a run).
constexpr std::int64_t SharedCpuPercent = 150;

// Half the spread of either count's passes in a trial, at most 30 percent:
// on a busy machine counts alike in speed would otherwise take turns, and a
// pass slowed by another program would decide a trial.
std::int64_t NoisePercent(const std::int64_t* a, const std::int64_t* b, int n) {
  return std::min<std::int64_t>(30, std::max(TrialSpreadPercent(a, n), TrialSpreadPercent(b, n)) / 2);
}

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
  driftPasses_ = 0;
  bottomWait_ = FirstBottomWait;
  bottomDue_ = 0;
  wait_[Up] = wait_[Down] = FirstWait;
  // The first guess is only a guess: try both ways at once.
  due_[Up] = due_[Down] = 2;
  sinceTrial_ = 0;
  // But not on the first passes: threads just made, or woken for other
  // work, get their processors and caches only over the first passes (beside
  // 15 busy programs, the two passes after the first of 6 new threads came
  // out as slow as one thread's).
  trialGap_ = FirstWait;
  oneThreadCpu_ = -1;
  trying_ = false;
}

int ThreadPolicy::Choose(int cap, std::uint64_t key, int start) {
  cap = std::max(1, cap);
  if (cap != cap_ || key != key_) Reset(cap, key, start);
  if (!trying_) return ladder_[index_];
  return OnCandidate(trialPass_) ? ladder_[candidate_] : ladder_[index_];
}

void ThreadPolicy::SetShared(bool shared) {
  if (shared == shared_) return;
  shared_ = shared;
  oneThreadCpu_ = -1;
  if (shared) {
    due_[Down] = std::min(due_[Down], 2);
  } else {
    due_[Up] = std::min(due_[Up], 2);
  }
}

bool ThreadPolicy::WithinCpuShare(const std::int64_t (&cpu)[TrialPasses]) const {
  if (!shared_ || oneThreadCpu_ < 0 || !TrialHasCpu()) return true;
  return TrialMedian(cpu, CpuSamples()) * 100 <= oneThreadCpu_ * SharedCpuPercent;
}

bool ThreadPolicy::TrialHasCpu() const {
  return *std::min_element(settledCpu_, settledCpu_ + CpuSamples()) >= 0 &&
         *std::min_element(candidateCpu_, candidateCpu_ + CpuSamples()) >= 0;
}

int ThreadPolicy::Neighbour(Direction d) const {
  const int i = d == Up ? index_ + 1 : index_ - 1;
  return i >= 0 && i < rungs_ ? i : -1;
}

void ThreadPolicy::StartTrial(Direction d, int candidate) {
  trying_ = true;
  counted_ = d == Bottom ? BottomTrialPasses : TrialPasses;
  sinceTrial_ = 0;
  trialDirection_ = d;
  candidate_ = candidate;
  trialPass_ = 0;
  lastTried_ = d;
}

void ThreadPolicy::Record(int threads, std::int64_t ns, std::int64_t cpuNs) {
  if (trying_) {
    const bool onCandidate = OnCandidate(trialPass_);
    if (threads != (onCandidate ? ladder_[candidate_] : ladder_[index_])) return;
    // The first pass of a run pays for the switch (threads that slept
    // through the other count's passes wake up): it is not counted. The
    // times go through a plain pointer: GCC's bounds check misreads a
    // subscript of a conditional between two arrays.
    const int inRun = trialPass_ % RunLength;
    std::int64_t* const times = onCandidate ? candidateTimes_ : settledTimes_;
    std::int64_t* const cpu = onCandidate ? candidateCpu_ : settledCpu_;
    const int run = trialPass_ / (2 * RunLength);
    if (inRun != 0) times[run * (RunLength - 1) + inRun - 1] = ns;
    // The processor time told with a pass is that of the cycle before it
    // (from the start of the pass before to its own), which for the second
    // pass of a run holds the switch: only the last pass's counts.
    if (inRun == RunLength - 1) cpu[run] = shared_ ? cpuNs : -1;
    if (++trialPass_ == counted_ / (RunLength - 1) * 2 * RunLength) Decide();
    return;
  }
  if (threads != ladder_[index_]) return;
  ++sinceTrial_;
  recent_ = recent_ == 0 ? ns : recent_ + (ns - recent_) / RecentDivisor;
  const bool slower = recent_ * 100 > reference_ * (100 + DriftPercent);
  const bool faster = recent_ * 100 < reference_ * (100 - DriftPercent);
  driftPasses_ = reference_ != 0 && (slower || faster) ? driftPasses_ + 1 : 0;
  if (driftPasses_ >= DriftPasses) {
    driftPasses_ = 0;
    // The machine changed under the settled count. Faster, cores were left
    // free: more threads are tried soon. Slower, fewer are; and where other
    // programs keep processors busy, which can make every count above one
    // thread slower than one thread, that is tried, when due. (Elsewhere it
    // is the machine's noise, and a pass on one thread is the dearest trial:
    // 18 such passes took some 6 % of a half-second run of "PES" on 15
    // threads.) The waits themselves are kept, so that a machine whose
    // passes swing widely does not keep the policy trying.
    reference_ = recent_;
    if (faster) due_[Up] = std::min(due_[Up], 2);
    if (slower) {
      due_[Down] = std::min(due_[Down], 2);
      if (shared_ && index_ > 1 && bottomDue_ <= 0 && sinceTrial_ >= trialGap_) {
        StartTrial(Bottom, 0);
        return;
      }
    }
  }
  --due_[Up];
  --due_[Down];
  --bottomDue_;
  // Trials are due, but wait for the gap after the last (a machine whose
  // passes swing widely would otherwise keep the policy trying).
  if (sinceTrial_ < trialGap_) return;
  // On a shared machine, a count's share of processor time is measured
  // against one thread's: that is measured first.
  if (shared_ && oneThreadCpu_ < 0 && index_ > 0) {
    StartTrial(Bottom, 0);
    return;
  }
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
  if (trialDirection_ == Bottom) {
    // Against one thread, taken when clearly faster (BottomGainPercent);
    // tried again only after twice as long if not, since a pass on one
    // thread is the dearest trial. Kept or not, it says nothing of the
    // neighbours: their trials go on as they were due, after the gap of a
    // search that moves (the first trial on a shared machine is this one, and
    // the gap of a settled count held the search at its first guess for most
    // of a half-second run of "PES").
    const std::int64_t settled = TrialMedian(settledTimes_, counted_);
    const std::int64_t one = TrialMedian(candidateTimes_, counted_);
    if (one * 100 <= settled * (100 - BottomGainPercent)) {
      index_ = 0;
      ++changes_;
      bottomWait_ = FirstBottomWait;
      due_[Up] = 2;
      trialGap_ = MovingGap;
      recent_ = reference_ = one;
    } else {
      bottomWait_ = std::min(2 * bottomWait_, LongestBottomWait);
      trialGap_ = MovingGap;
      recent_ = reference_ = settled;
    }
    bottomDue_ = bottomWait_;
    driftPasses_ = 0;
    if (TrialHasCpu()) oneThreadCpu_ = TrialMedian(candidateCpu_, CpuSamples());
    // The settled count spends more than its share: fewer threads soon.
    if (index_ > 0 && !WithinCpuShare(settledCpu_)) due_[Down] = 2;
    return;
  }
  const Direction d = trialDirection_;
  const Direction other = d == Up ? Down : Up;
  const std::int64_t settled = TrialMedian(settledTimes_, counted_);
  const std::int64_t candidate = TrialMedian(candidateTimes_, counted_);
  const std::int64_t noise = NoisePercent(settledTimes_, candidateTimes_, counted_);
  // On a shared machine no count spends more than its share of processor
  // time over one thread's: a count above it is left, and not taken.
  const bool taken =
      d == Up ? candidate * 100 < settled * (100 - std::max(GainForMorePercent, noise)) && WithinCpuShare(candidateCpu_)
              : candidate * 100 <= settled * (100 - noise) || !WithinCpuShare(settledCpu_);
  if (taken) {
    index_ = candidate_;
    ++changes_;
    // Go on the same way soon. The way back was just measured: it is due
    // only after the next trial this way (a climb that stopped to measure
    // it at each count took twice as long).
    wait_[d] = FirstWait;
    due_[d] = 2;
    due_[other] = std::max(due_[other], MovingGap + wait_[other]);
    trialGap_ = MovingGap;
    recent_ = reference_ = candidate;
    driftPasses_ = 0;
  } else {
    wait_[d] = std::min(2 * wait_[d], LongestWait);
    due_[d] = wait_[d];
    trialGap_ = SettledGap;
    recent_ = reference_ = settled;
    driftPasses_ = 0;
  }
}

}  // namespace orb::detail
