#pragma once

#include <cstdint>

namespace orb::detail {

// Chooses how many threads each pass of the automatic setting runs on, from
// the wall times of the passes it is told of. It climbs a ladder of counts:
// now and then it tries the next count up or down, alternating passes
// between that count and the current one (so that a scene getting cheaper or
// dearer as it runs favours neither), and keeps the faster. A count that lost
// is tried again after twice as long as the last time, up to a limit, so the
// search costs little once settled but still notices when the machine gets
// quieter; a pass time that drifts far from what the last trial measured
// (another program took or left cores) starts the search again soon, and
// when passes got slower, first against one thread. Equally fast, it prefers
// fewer threads. Pure integer arithmetic on what it
// is told (it raises no floating-point flag in a step): the engine measures.
class ThreadPolicy {
 public:
  // The count for the next pass, from 1 to cap. key names the work (the
  // number of pairs and the formula): other work starts afresh, at the count
  // nearest to start.
  int Choose(int cap, std::uint64_t key, int start);

  // Tells the wall time of a pass run on `threads` threads, the count the
  // last Choose gave.
  void Record(int threads, std::int64_t ns);

  // The count the policy has settled on (trials aside).
  int Settled() const { return ladder_[index_]; }

  // How often the settled count changed since the policy was made.
  long long Changes() const { return changes_; }

  // Mean wall time of the recent passes on the settled count, 0 before any.
  std::int64_t RecentPassNs() const { return recent_; }

  // Passes of a trial on each of the two counts compared.
  static constexpr int TrialPasses = 6;
  // Passes before a direction is tried again: at first, and at most.
  static constexpr int FirstWait = 8;
  static constexpr int LongestWait = 1024;

 private:
  enum Direction { Up, Down };

  void Reset(int cap, std::uint64_t key, int start);
  void StartTrial(Direction d, int candidate);
  void Decide();
  int Neighbour(Direction d) const;

  std::uint64_t key_ = 0;
  int cap_ = 0;
  int ladder_[20] = {1};
  int rungs_ = 1;
  int index_ = 0;
  long long changes_ = 0;
  std::int64_t recent_ = 0;     // running mean on the settled count
  std::int64_t reference_ = 0;  // what the last trial measured for it
  int wait_[2] = {FirstWait, FirstWait};
  int due_[2] = {FirstWait, FirstWait};
  Direction lastTried_ = Down;

  bool trying_ = false;
  Direction trialDirection_ = Up;
  int candidate_ = 0;  // ladder index under trial
  int trialPass_ = 0;
  std::int64_t settledTimes_[TrialPasses] = {};
  std::int64_t candidateTimes_[TrialPasses] = {};
};

}  // namespace orb::detail
