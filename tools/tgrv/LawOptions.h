#pragma once

#include <string>

#include "CommandLine.h"
#include "model/LawSettings.h"

namespace tgrv {

// The law settings a scene file does not hold, as options of the commands
// that step a scene or compute its figures: --formula, --mode, --cool and
// --leave-out. Settings not given are the window's start-up settings.

// Their lines in a command's help text.
inline constexpr char kLawOptionsHelp[] =
    "  --formula E|PE|PES         the pair formula (E)\n"
    "  --mode gravoscope|taoscope the display mode, which sets the pair signs\n"
    "                             (gravoscope)\n"
    "  --cool                     damp every velocity by 1 % per step\n"
    "  --leave-out LIST           PES summands to leave out, a comma list of 1, 2, 3:\n"
    "                             1 is \"(1+6)'\", 2 is \"(2)'\", 3 is \"(3-:-5)'\"\n";

// Declares the four options on a command line.
void DeclareLawOptions(CommandLine& line);

// Sets s from the options given; the usage error when one is not valid, or empty.
std::string ReadLawOptions(const CommandLine& line, orb::LawSettings& s);

}  // namespace tgrv
