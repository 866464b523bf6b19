#pragma once

#include <chrono>
#include <ostream>

#include "SceneRun.h"

namespace tgrv {

// A progress bar on a terminal for runs that take a while: nothing is drawn
// while the run is younger than a second, nor ever when `enabled` is false,
// and the bar is redrawn at most ten times a second.
class TerminalProgress : public RunObserver {
 public:
  TerminalProgress(std::ostream& terminal, bool enabled);
  ~TerminalProgress() override;

  void StepsDone(std::int64_t done, std::int64_t total) override;

  // Erases the bar, if one was drawn.
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& terminal_;
  bool enabled_;
  bool drawn_ = false;
  Clock::time_point start_;
  Clock::time_point lastDraw_;
};

}  // namespace tgrv
