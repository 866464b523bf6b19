#pragma once

#include <sys/types.h>

#include <vector>

namespace orb::bench {

// Processes that keep a core busy each, as other programs on a shared
// machine do, from construction to destruction. Each is a child that only
// spins (it allocates nothing and calls nothing), dies with its parent and is
// killed and reaped by the destructor.
class BusyProcesses {
 public:
  explicit BusyProcesses(int count);
  ~BusyProcesses();
  BusyProcesses(const BusyProcesses&) = delete;
  BusyProcesses& operator=(const BusyProcesses&) = delete;

  // How many are running.
  int Count() const { return static_cast<int>(children_.size()); }

 private:
  std::vector<pid_t> children_;
};

}  // namespace orb::bench
