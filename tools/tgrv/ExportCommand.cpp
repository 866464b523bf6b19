/*
 * Turns one scene file into text on standard output. The command line is parsed and its options
 * are checked before the file is opened, so a usage error never depends on what the file holds.
 * LoadRecord then fills a record, and one of three writers turns it into the text: the plain
 * table, CSV or JSON.
 */
#include "CommandLine.h"
#include "CommandSupport.h"
#include "SceneText.h"

namespace tgrv {

namespace {

constexpr char kHelp[] =
    "Usage: tgrv export FILE [--format csv|json] [--decimal] [--table]\n"
    "\n"
    "Writes the whole record of the scene file FILE as text on standard output:\n"
    "the time step, the fifteen parameters and all 60 slots with their presence\n"
    "byte and six values (x, y, z, u, v, w), and the four padding bytes when any\n"
    "is not zero. Every number is written so that 'tgrv import' gives back the\n"
    "same record byte for byte.\n"
    "\n"
    "  --format csv|json  the text form (csv when not given)\n"
    "  --decimal          every number as the shortest decimal that reads back to\n"
    "                     the same 80 bits (\"0.001\", \"-0\", \"1.5e-7\"), the\n"
    "                     infinities as inf and -inf, and a NaN or a pattern that\n"
    "                     is no x87 number as 0x and its 20 hex digits; without\n"
    "                     it every number is its 20-hex-digit raw encoding\n"
    "  --table            instead, the slots alone as one plain table, a row per\n"
    "                     slot under the header taon,present,x,y,z,u,v,w, the\n"
    "                     numbers as with --decimal (for numeric tools, e.g.\n"
    "                     numpy.loadtxt(F, delimiter=\",\", skiprows=1); not a form\n"
    "                     'tgrv import' reads)\n"
    "  --help             show this text\n";

}  // namespace

int ExportCommand(const std::vector<std::string>& words, ToolIo& io) {
  CommandLine line("export", kHelp, 1, "expects exactly one scene file");
  line.Flag("--decimal").Flag("--table").Valued("--format");
  if (const auto status = line.Parse(words, io)) return *status;
  const std::string format = line.Value("--format").value_or("csv");
  if (format != "csv" && format != "json")
    return UsageError(io, "export", "unknown format '" + format + "' (expected csv or json)");
  // Asks whether --format was given, not what format holds, because format has already fallen back
  // to "csv". So --table --format csv is refused too, while --table alone passes.
  if (line.Has("--table") && line.Value("--format"))
    return UsageError(io, "export", "--table is a form of its own; give it without --format");

  orb::SceneRecord record;
  if (!LoadRecord(io, "export", line.Operands()[0], record)) return kExitFailure;
  // The table has a single number form, so this branch returns before --decimal is looked at;
  // giving both options changes nothing.
  if (line.Has("--table")) {
    io.out << SceneToTable(record);
    return kExitOk;
  }
  // The number form is independent of the text form, so CSV and JSON each come with either.
  const NumberForm form = line.Has("--decimal") ? NumberForm::Decimal : NumberForm::Exact;
  io.out << (format == "csv" ? SceneToCsv(record, form) : SceneToJson(record, form));
  return kExitOk;
}

}  // namespace tgrv
