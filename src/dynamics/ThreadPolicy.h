#pragma once

#include <cstdint>

namespace orb::detail {

// Chooses how many threads each pass of the automatic setting runs on, from
// the wall times of the passes it is told of. It climbs a ladder of counts:
// now and then it tries the next count up or down, alternating short runs of
// passes between that count and the current one (so that a scene getting
// cheaper or dearer as it runs favours neither), and keeps the faster. A count that lost
// is tried again after twice as long as the last time, up to a limit, so the
// search costs little once settled but still notices when the machine gets
// quieter; pass times that stay far from what the last trial measured
// (another program took or left cores) start the search again soon, and
// when passes got slower on a shared machine, first against one thread. Equally fast, it prefers
// fewer threads; a trial whose passes lie far apart moves the count only by
// more than their spread. While other programs keep processors busy, the
// policy measures one thread's processor time per pass and keeps the fastest
// count whose trials spend at most half again as much.
// Pure integer arithmetic on what it is told (it raises no floating-point
// flag in a step): the engine measures.
class ThreadPolicy {
 public:
  // The count for the next pass, from 1 to cap. key names the work (the
  // number of pairs and the formula): other work starts afresh, at the count
  // nearest to start.
  int Choose(int cap, std::uint64_t key, int start);

  // Tells the time of a pass run on `threads` threads, the count the last
  // Choose gave (its wall time, or that per unit of its work), and the
  // processor time the process spent in it (in the same unit; -1: not
  // measured).
  void Record(int threads, std::int64_t ns, std::int64_t cpuNs = -1);

  // Whether the next pass's processor time counts: in a trial on a shared
  // machine (measuring it costs a little, so only then).
  bool WantsProcessorTime() const { return shared_ && trying_; }

  // The count the policy has settled on (trials aside).
  int Settled() const { return ladder_[index_]; }

  // How often the settled count changed since the policy was made.
  long long Changes() const { return changes_; }

  // Whether other programs want processors now. A change has the policy try
  // its neighbours soon: fewer threads when the machine got shared, more
  // when it got quiet.
  void SetShared(bool shared);
  bool Shared() const { return shared_; }

  // Passes of a trial counted on each of the two counts compared; the trial
  // alternates runs of RunLength passes, the first of each run not counted.
  static constexpr int TrialPasses = 6;
  static constexpr int RunLength = 3;
  static constexpr int TrialLength = 2 * TrialPasses / (RunLength - 1) * RunLength;
  // A trial against one thread, the dearest, is one run on each count: it
  // tells a slower machine from one where one thread is faster than any
  // other count, which differ by far, and measures one thread's processor
  // time on a shared machine.
  static constexpr int BottomTrialPasses = RunLength - 1;
  // Passes before a direction is tried again: at first, and at most.
  static constexpr int FirstWait = 8;
  static constexpr int LongestWait = 1024;
  // The same for a trial against one thread, made when passes got slower.
  static constexpr int FirstBottomWait = 64;
  static constexpr int LongestBottomWait = 4096;
  // Passes on the settled count between two trials, at the least: after a
  // trial that moved the count (the search goes on), and after one that kept
  // it. Trials take at most a fifth, then a twenty-first, of the passes.
  static constexpr int MovingGap = 4 * TrialLength;
  static constexpr int SettledGap = 20 * TrialLength;
  static_assert(TrialPasses % (RunLength - 1) == 0);

 private:
  enum Direction { Up, Down, Bottom };  // Bottom: straight to one thread

  void Reset(int cap, std::uint64_t key, int start);
  // Whether pass i of a trial runs on the candidate.
  static bool OnCandidate(int i) { return i / RunLength % 2 == 1; }
  void StartTrial(Direction d, int candidate);
  void Decide();
  int Neighbour(Direction d) const;
  // Whether a count's trial processor time is within its share on a shared
  // machine (always, where not known).
  bool WithinCpuShare(const std::int64_t (&cpu)[TrialPasses]) const;
  // Whether every pass of the trial whose processor time counts, on both
  // counts, had it measured (the machine was shared throughout).
  bool TrialHasCpu() const;
  // Passes of a trial whose processor time counts, on each count: one a run.
  int CpuSamples() const { return counted_ / (RunLength - 1); }

  std::uint64_t key_ = 0;
  int cap_ = 0;
  bool shared_ = false;
  int ladder_[20] = {1};
  int rungs_ = 1;
  int index_ = 0;
  long long changes_ = 0;
  std::int64_t recent_ = 0;     // running mean on the settled count
  std::int64_t reference_ = 0;  // what the last trial measured for it
  int driftPasses_ = 0;         // passes in a row the running mean was far from it
  int bottomWait_ = FirstBottomWait;
  int bottomDue_ = 0;
  int wait_[2] = {FirstWait, FirstWait};
  int due_[2] = {FirstWait, FirstWait};
  Direction lastTried_ = Down;
  int sinceTrial_ = 0;  // passes on the settled count since the last trial
  int trialGap_ = 0;    // passes to wait after it
  std::int64_t oneThreadCpu_ = -1;  // processor time of a pass on one thread, measured on the shared machine

  bool trying_ = false;
  Direction trialDirection_ = Up;
  int candidate_ = 0;  // ladder index under trial
  int trialPass_ = 0;
  int counted_ = TrialPasses;  // passes counted on each count in this trial
  std::int64_t settledTimes_[TrialPasses] = {};
  std::int64_t candidateTimes_[TrialPasses] = {};
  std::int64_t settledCpu_[TrialPasses] = {};
  std::int64_t candidateCpu_[TrialPasses] = {};
};

}  // namespace orb::detail
