#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "SceneRun.h"

namespace tgrv {

// A progress bar on a terminal for runs that take a while: nothing is drawn
// while the run is younger than a second, nor ever when `enabled` is false,
// and the bar is redrawn at most ten times a second. It shows how far the
// run has come, its rate and the time left:
//   [##########                              ] 25%  2500/10000 steps  830 steps/s  0:09 left
// and gives way to a summary line once the run ends.
class TerminalProgress : public RunObserver {
 public:
  using Clock = std::chrono::steady_clock;

  // `now` tells the time; tests hand in a clock of their own.
  TerminalProgress(std::ostream& terminal, bool enabled, std::function<Clock::time_point()> now = Clock::now);
  ~TerminalProgress() override;

  void StepsDone(std::int64_t done, std::int64_t total) override;

  // Ends the bar: if one was drawn, it is replaced by the line
  // "2500 steps in 3.0 s (830 steps/s)", or "4 of 10 steps in ..." for a run
  // that stopped early; with threads >= 1 the line ends ", on 4 threads".
  void Finish(std::int64_t done, std::int64_t total, int threads = 0);

 private:
  void Erase();

  std::ostream& terminal_;
  bool enabled_;
  std::function<Clock::time_point()> now_;
  bool drawn_ = false;
  Clock::time_point start_;
  Clock::time_point lastDraw_;
};

// "0:07", "12:30", "1:02:03": a duration in whole seconds.
std::string ClockText(double seconds);

}  // namespace tgrv
