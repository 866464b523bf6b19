/*
 * Hands the arguments after the program name to RunTool, adding the render command only in builds
 * that define TGRV_WITH_RENDER.
 */
#include <unistd.h>

#include <iostream>

#include "Commands.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> words(argv + 1, argv + argc);
  tgrv::ToolIo io{std::cout, std::cerr, isatty(STDERR_FILENO) == 1};
#ifdef TGRV_WITH_RENDER
  return tgrv::RunTool(words, io, {{"render", tgrv::RenderCommand}});
#else
  return tgrv::RunTool(words, io);
#endif
}
