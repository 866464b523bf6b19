#pragma once

#include "dynamics/StepScene.h"
#include "model/Global.h"
#include "model/LawSettings.h"

namespace orb::python {

// ===== The step engine adapter ==============================================
// Every step the module makes goes through StepWithEngine, and every Python
// Scene owns one StepEngine. The library steps on one engine for the whole
// process today (StepScene(g, s), with the thread count set by SetStepThreads);
// once it offers orb::Stepper (dynamics/Stepper.h), which owns its worker pool
// and thread count, the adapter becomes
//
//   using StepEngine = orb::Stepper;
//   inline StepResult StepWithEngine(StepEngine& engine, int threads, Global& g,
//                                    const LawSettings& s) {
//     engine.SetThreads(threads);
//     return orb::StepScene(engine, g, s);
//   }
//
// StepEngine.cpp goes, and nothing else in the module changes.
// =============================================================================

// Stands in for orb::Stepper: the engine a Scene owns.
struct StepEngine {
  StepEngine() = default;
  StepEngine(const StepEngine&) = delete;
  StepEngine& operator=(const StepEngine&) = delete;
};

// Makes one step of g on the engine with at most `threads` threads
// (threads <= 0: one per core).
StepResult StepWithEngine(StepEngine& engine, int threads, Global& g, const LawSettings& s);

}  // namespace orb::python
