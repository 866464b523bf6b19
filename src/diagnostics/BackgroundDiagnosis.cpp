#include "diagnostics/BackgroundDiagnosis.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <utility>

namespace orb {

BackgroundDiagnosis::~BackgroundDiagnosis() {
  if (job_.valid()) job_.wait();
}

void BackgroundDiagnosis::start(std::vector<Scene> scenes) {
  if (busy()) return;
  job_ = std::async(std::launch::async, [scenes = std::move(scenes)] {
    // Only on time no other thread wants: a run's force pass spreads over
    // every core, and a figure that comes a little later costs it nothing.
    // The thread ends with the job, and its class with it.
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    std::vector<SceneDiagnostics> figures;
    figures.reserve(scenes.size());
    // DiagnoseScene sets up the default floating-point environment itself.
    // Even in the idle class a thread that got a processor keeps it until
    // the kernel's next tick while a run's worker waits for it, and the
    // whole force pass with that worker: it gives the processor back after
    // each scene (at once when no one else wants it).
    for (const Scene& s : scenes) {
      figures.push_back(DiagnoseScene(s.state, s.settings));
      sched_yield();
    }
    return figures;
  });
}

std::optional<std::vector<SceneDiagnostics>> BackgroundDiagnosis::takeIfReady() {
  if (!job_.valid() || job_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
  return job_.get();
}

std::optional<std::vector<SceneDiagnostics>> BackgroundDiagnosis::takeWaiting() {
  if (!job_.valid()) return std::nullopt;
  return job_.get();
}

}  // namespace orb
