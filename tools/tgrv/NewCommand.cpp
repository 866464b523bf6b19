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
  const ParseResult parsed = ParseArguments(words, {{"--square"}, {}});
  if (!parsed.error.empty()) return UsageError(io, "new", parsed.error);
  const Arguments& args = parsed.arguments;
  if (args.Has("--help")) {
    io.out << kHelp;
    return kExitOk;
  }
  if (args.operands.size() != 1) return UsageError(io, "new", "expects exactly one output file");
  if (!args.Has("--square")) return UsageError(io, "new", "name the scene to build (--square)");

  const orb::Global scene = orb::MakeEasySquareScene();
  if (!StoreRecord(io, "new", args.operands[0], orb::PackScene(scene))) return kExitFailure;
  return kExitOk;
}

}  // namespace tgrv
