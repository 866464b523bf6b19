#pragma once

namespace orb {

// Sets how many threads a step may share its force pass among: n >= 1 at most
// n (1: the calling thread alone), n <= 0 one per core (the default). The
// result does not depend on this, to the last bit.
void SetStepThreads(int n);

// The most threads a step may use under the current setting.
int StepThreads();

// How many threads the force pass of the last step ran on: a small scene is
// not worth waking the others for.
int LastStepThreadCount();

}  // namespace orb
