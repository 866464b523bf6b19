#pragma once

#include <string>
#include <vector>

#include <QImage>

namespace orb::test {

// A movie file as a player reads it: the container's and codec's names,
// the frame size and rate, and every frame decoded to RGB.
struct ReadMovie {
  bool ok = false;
  std::string container, codec;
  int width = 0, height = 0;
  double framesPerSecond = 0;
  std::vector<QImage> frames;
};

ReadMovie ReadMovieFile(const std::string& path);

}  // namespace orb::test
