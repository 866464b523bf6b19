#pragma once

// Frozen copy of the one-thread step as it was before the speed work (commit
// 2e45940): src/dynamics/ForcePass.cpp without its threads and
// src/dynamics/StepScene.cpp. The benchmarks StepSceneBaseline/<F> measure it
// beside today's step in the same run. Not to be changed.

#include <memory>

#include "dynamics/StepScene.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb::baseline {

struct ForceWork;

// The old engine's buffers, kept from one step to the next as it kept them.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

 private:
  friend StepResult StepScene(Engine& engine, Global& g, const LawSettings& s);
  std::unique_ptr<ForceWork> work_;
};

// One step of the old engine on the calling thread.
StepResult StepScene(Engine& engine, Global& g, const LawSettings& s);

}  // namespace orb::baseline
