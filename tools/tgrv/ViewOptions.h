#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "CommandLine.h"
#include "view/ViewSettings.h"

namespace tgrv {

// The options that say what a picture shows and how large it is: --size,
// --angles, --zoom, --pan, --fit, --numbers, --point-size and --trails.
// Options not given are the window's start view at 1280 x 720.
struct PictureOptions {
  int width = 1280, height = 720;
  orb::ViewSettings view;
  bool fit = false;
  std::size_t trails = 0;
};

// Their lines in a command's help text.
inline constexpr char kViewOptionsHelp[] =
    "  --size WxH                 the picture's size in pixels (1280x720)\n"
    "  --angles T,P,F             the view angles theta, psi, phi in radians (0,0,0):\n"
    "                             phi turns about the upright screen axis, theta\n"
    "                             tilts, psi turns within the screen\n"
    "  --zoom Z                   the view's Scale: a unit of length is Z/2 pixels (120)\n"
    "  --pan X,Y                  moves the picture X pixels right, Y down (0,0)\n"
    "  --fit                      Scale and pan chosen so that every taon shows, as\n"
    "                             View > Fit Scene does (from the first picture on)\n"
    "  --numbers                  label each taon with its number\n"
    "  --point-size N             a taon's square is N pixels wide, 1 to 6 (2)\n"
    "  --trails L                 draw each taon's path over its last L moves\n"
    "                             (L 2 or more; 0, the default: no trails)\n";

// Declares the options on a command line.
void DeclareViewOptions(CommandLine& line);

// Sets the picture from the options given; the usage error when one is not
// valid, or empty. The colours follow `mode` (--mode, a law option).
std::string ReadViewOptions(const CommandLine& line, orb::DisplayMode mode, PictureOptions& picture);

// A whole number from min to max written in full ("12"), or false.
bool ReadWhole(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& value);

}  // namespace tgrv
