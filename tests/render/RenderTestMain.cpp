// The main of the render tests: the offscreen application object for the
// whole run, ended before the process ends, as a tgrv command ends its own.
#include <gtest/gtest.h>

#include "render/HeadlessGui.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const orb::GuiApplicationScope gui;
  return RUN_ALL_TESTS();
}
