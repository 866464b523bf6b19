#pragma once

#include <vector>

#include "model/Global.h"
#include "session/SessionOutcome.h"

namespace orb {

// The present taons that hold a value which is no finite number (a NaN or
// an infinity) in their position or velocity, current or next-step, in
// ascending order. Such a taon cannot be drawn where its position is not
// finite, and the first step that meets it fails.
std::vector<int> NonFiniteTaons(const Global& g);

// The notice a front end shows when a scene it took in holds such taons, so
// that no value that is no number goes on unseen; no message when it holds none.
SessionMessage NonFiniteTaonsNotice(const Global& g);

}  // namespace orb
