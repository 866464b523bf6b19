#include <cstdio>

#include "dynamics/StepScene.h"
#include "figures/SampleScenes.h"
#include "view/NumberText.h"

// Until the window exists: the easy square stepped 1000 times and the
// tetra-spiral's vertices, in the number format.
int main() {
  orb::Global square = orb::MakeEasySquareScene();
  orb::LawSettings settings;
  for (int step = 0; step < 1000; ++step) {
    if (orb::StepScene(square, settings) != orb::StepResult::Ok) {
      std::fprintf(stderr, "Invalid floating point operation at step %d\n", step + 1);
      return 1;
    }
  }
  std::puts("The easy square after 1000 steps:");
  for (int k = 1; k <= 4; ++k)
    std::printf("%d %s %s %s\n", k, orb::FormatNumber(square.X[k]).c_str(), orb::FormatNumber(square.Y[k]).c_str(),
                orb::FormatNumber(square.Z[k]).c_str());
  const orb::Global spiral = orb::MakeTetraSpiralScene();
  std::puts("The tetra-spiral:");
  for (int k = 1; k <= 19; ++k)
    std::printf("%d %s %s %s\n", k, orb::FormatNumber(spiral.PlotX[k]).c_str(), orb::FormatNumber(spiral.PlotY[k]).c_str(),
                orb::FormatNumber(spiral.PlotZ[k]).c_str());
  return 0;
}
