/*
 * Builds the easy square scene in memory, packs it into a record and stores it under the name
 * given.
 */
#include "CommandLine.h"
#include "CommandSupport.h"
#include "figures/SampleScenes.h"

namespace tgrv {

namespace {

constexpr char kHelp[] =
    "Usage: tgrv new OUT.tgrv --square\n"
    "\n"
    "Writes a new scene file. The only scene offered is the easy square: four\n"
    "taons at rest at the corners of a square of side 0.424, parameters\n"
    "A=1, B=2.718, C=5, D=10, F=20 in every group, time step 0.001. An existing\n"
    "file of that name is replaced (through a temporary file and a rename).\n"
    "\n"
    "  --square  the easy square\n"
    "  --help    show this text\n";

}  // namespace

int NewCommand(const std::vector<std::string>& words, ToolIo& io) {
  CommandLine line("new", kHelp, 1, "expects exactly one output file");
  line.Flag("--square");
  if (const auto status = line.Parse(words, io)) return *status;
  // The scene must be named even though there is only one, so a bare output name writes nothing.
  if (!line.Has("--square")) return UsageError(io, "new", "name the scene to build (--square)");

  const orb::Global scene = orb::MakeEasySquareScene();
  // Whatever StoreRecord reports goes through io; only its success or failure decides the exit
  // code here.
  if (!StoreRecord(io, "new", line.Operands()[0], orb::PackScene(scene))) return kExitFailure;
  return kExitOk;
}

}  // namespace tgrv
