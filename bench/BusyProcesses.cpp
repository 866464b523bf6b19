#include "BusyProcesses.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orb::bench {

BusyProcesses::BusyProcesses(int count) {
  for (int i = 0; i < count; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      // The parent may have threads: the child only spins until it is killed.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      for (;;) __asm__ volatile("" ::: "memory");
    }
    if (child > 0) children_.push_back(child);
  }
}

BusyProcesses::~BusyProcesses() {
  for (pid_t child : children_) kill(child, SIGKILL);
  for (pid_t child : children_) waitpid(child, nullptr, 0);
}

}  // namespace orb::bench
