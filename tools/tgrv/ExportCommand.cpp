#include "CommandLine.h"
#include "CommandSupport.h"
#include "SceneText.h"

namespace tgrv {

namespace {

constexpr char kHelp[] =
    "Usage: tgrv export FILE [--format csv|json]\n"
    "\n"
    "Writes the whole record of the scene file FILE as text on standard output:\n"
    "the time step, the fifteen parameters and all 60 slots with their presence\n"
    "byte and six values. Every number is written as its 20-hex-digit raw\n"
    "encoding, so 'tgrv import' gives back the same record bit for bit (the four\n"
    "padding bytes, which carry nothing, are written as zero).\n"
    "\n"
    "  --format csv|json  the text form (csv when not given)\n"
    "  --help             show this text\n";

}  // namespace

int ExportCommand(const std::vector<std::string>& words, ToolIo& io) {
  CommandLine line("export", kHelp, 1, "expects exactly one scene file");
  line.Valued("--format");
  if (const auto status = line.Parse(words, io)) return *status;
  const std::string format = line.Value("--format").value_or("csv");
  if (format != "csv" && format != "json")
    return UsageError(io, "export", "unknown format '" + format + "' (expected csv or json)");

  orb::SceneRecord record;
  if (!LoadRecord(io, "export", line.Operands()[0], record)) return kExitFailure;
  io.out << (format == "csv" ? SceneToCsv(record) : SceneToJson(record));
  io.out.flush();
  if (!io.out) return Failure(io, "export", "standard output: write failed");
  return kExitOk;
}

}  // namespace tgrv
