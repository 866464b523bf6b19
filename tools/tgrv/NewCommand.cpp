/*
 * Writes a new scene file from one of two sources, the built-in square or a named sample. Both
 * branches fill the same record, and a single StoreRecord at the end writes it, so nothing is
 * written when a source fails. Samples are looked up through a catalog whose folder is derived
 * from where the running program lies.
 */
#include <filesystem>
#include <system_error>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "figures/SampleScenes.h"
#include "storage/SampleCatalog.h"

namespace tgrv {

namespace {

constexpr char kHelp[] =
    "Usage: tgrv new OUT.tgrv --square\n"
    "       tgrv new OUT.tgrv --sample NAME\n"
    "\n"
    "Writes a new scene file: the easy square (four taons at rest at the\n"
    "corners of a square of side 0.424, parameters A=1, B=2.718, C=5, D=10,\n"
    "F=20 in every group, time step 0.001), or a copy of one of the sample\n"
    "scenes that come with the program (share/orbilume/samples, where\n"
    "samples.txt names the formula, display mode and switches each is meant\n"
    "to run under). An existing file of that name is replaced (through a\n"
    "temporary file and a rename).\n"
    "\n"
    "  --square       the easy square\n"
    "  --sample NAME  the sample scene NAME, its file name without .tgrv (an\n"
    "                 unknown name is answered with the list of names)\n"
    "  --help         show this text\n";

// The folder the running program lies in, for the installed samples beside it.
std::string ProgramFolder() {
  // With the error_code form a link that cannot be read gives an empty folder name instead of an
  // exception.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

}  // namespace

int NewCommand(const std::vector<std::string>& words, ToolIo& io) {
  CommandLine line("new", kHelp, 1, "expects exactly one output file");
  line.Flag("--square").Valued("--sample");
  if (const auto status = line.Parse(words, io)) return *status;
  const std::optional<std::string> sampleName = line.Value("--sample");
  // Equal truth values mean that both options were given or neither was, and either case is
  // refused.
  if (line.Has("--square") == sampleName.has_value())
    return UsageError(io, "new", "name one scene to build (--square or --sample NAME)");

  orb::SceneRecord record;
  if (sampleName) {
    const orb::SampleCatalog catalog = orb::FindSampleCatalog(orb::InstalledSampleFolder(ProgramFolder()));
    // The catalog's own problem has to be reported before the lookup, or an unreadable list would
    // look like a wrong sample name.
    if (!catalog.problem.empty()) return Failure(io, "new", catalog.folder + "/samples.txt: " + catalog.problem);
    const orb::SampleScene* sample = catalog.find(*sampleName);
    if (!sample) {
      // Joins the names with ", " between them and none in front, so samples a and b read "a, b".
      std::string names;
      for (const orb::SampleScene& s : catalog.samples) names += (names.empty() ? "" : ", ") + s.name;
      return UsageError(io, "new", "no sample scene is named '" + *sampleName + "' (there are " + names + ")");
    }
    if (!LoadRecord(io, "new", catalog.pathOf(*sample), record)) return kExitFailure;
  } else {
    // The square is built as a scene and packed into the record form that a sample already has
    // when it is loaded.
    record = orb::PackScene(orb::MakeEasySquareScene());
  }
  if (!StoreRecord(io, "new", line.Operands()[0], record)) return kExitFailure;
  return kExitOk;
}

}  // namespace tgrv
