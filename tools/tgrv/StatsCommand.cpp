/*
 * Prints the figures of one scene under chosen law settings as a table, CSV or JSON. StatsCommand
 * settles the format and the law options before it loads the scene, so a wrong option is reported
 * without opening the file. DiagnoseScene then works out the figures once, and the writers only
 * spell them. CSV and JSON both draw on NamedFigures, which keeps their names and order the same;
 * the table has a layout of its own.
 */
#include <string>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "FigureText.h"
#include "LawOptions.h"
#include "TextTable.h"
#include "diagnostics/SceneDiagnostics.h"
#include "view/NumberText.h"

namespace tgrv {

namespace {

// The help is in two halves because the text of the law options, kLawOptionsHelp, is put between
// them when the command runs.
constexpr char kHelpStart[] =
    "Usage: tgrv stats FILE [options] [--format text|csv|json]\n"
    "\n"
    "Prints the figures of the scene file FILE under the law settings given (the\n"
    "window's defaults where none is): the present taons and pairs, the kinetic,\n"
    "potential and total energy, the momentum (px, py, pz; there are no masses),\n"
    "the centre of the present taons (cx, cy, cz), the closest pair k-j and its\n"
    "distance, and whether the law conserves energy and momentum in the scene,\n"
    "with the reason when it does not (\"Cool\", or two groups of present taons\n"
    "that differ in a parameter the law reads). See docs/diagnostics.md.\n"
    "\n";

constexpr char kHelpEnd[] =
    "  --format text|csv|json     text (the default): one figure a line, values with\n"
    "                             15 significant digits; csv: a header line and one\n"
    "                             row, taons,pairs,coincident_pairs,kinetic,\n"
    "                             potential,total,px,py,pz,cx,cy,cz,closest_pair,\n"
    "                             closest_distance,conserved,reason; json: one object\n"
    "                             of the same names. In both every value is the\n"
    "                             shortest decimal that reads back to the same 80\n"
    "                             bits (inf, -inf, or 0x and 20 hex digits for a\n"
    "                             NaN); conserved is 1 or 0 (true or false in json)\n"
    "  --help                     show this text\n";

std::string Shown(orb::Extended value) { return orb::FormatNumber(value, '.'); }

void WriteText(const orb::SceneDiagnostics& d, std::ostream& out) {
  TextTable table;
  std::string counts = std::to_string(d.presentTaons) + " present, " + std::to_string(d.presentPairs) +
                       (d.presentPairs == 1 ? " pair" : " pairs");
  // Pairs at distance 0 are mentioned only when there are some; CSV and JSON give the count even
  // when it is 0.
  if (d.coincidentPairs > 0) counts += ", " + std::to_string(d.coincidentPairs) + " at distance 0";
  table.AddRow({"taons", counts});
  table.AddRow({"kinetic", Shown(d.kinetic)});
  table.AddRow({"potential", Shown(d.potential)});
  table.AddRow({"total", Shown(d.total)});
  table.AddRow({"momentum", Shown(d.momentum[0]) + "  " + Shown(d.momentum[1]) + "  " + Shown(d.momentum[2])});
  table.AddRow({"centre", Shown(d.centre[0]) + "  " + Shown(d.centre[1]) + "  " + Shown(d.centre[2])});
  // A closest pair with k == 0 means that there is none, and its distance is then not read.
  table.AddRow({"closest pair",
                d.closest.k == 0 ? "none" : PairText(d.closest) + " at " + Shown(d.closest.distance)});
  // The reason is added only to a "no"; CSV and JSON carry it as a field of its own in either
  // case.
  table.AddRow({"conserved", d.conserving ? "yes" : "no: " + d.reason});
  table.Write(out);
}

// The figures under their names, as csv and json write them; `json` gives
// JSON values, otherwise CSV fields.
std::vector<std::pair<std::string, std::string>> NamedFigures(const orb::SceneDiagnostics& d, bool json) {
  // Chooses the spelling once for all the figures. JSON has no number for infinity or NaN, so it
  // cannot simply share the CSV text.
  const auto value = [json](orb::Extended v) { return json ? FigureJson(v) : FigureText(v); };
  // Without a closest pair, JSON gets null for both the pair and its distance. CSV leaves the
  // distance empty but keeps the field, so the row still has as many fields as the header.
  const bool pair = d.closest.k != 0;
  return {
      {"taons", std::to_string(d.presentTaons)},
      {"pairs", std::to_string(d.presentPairs)},
      {"coincident_pairs", std::to_string(d.coincidentPairs)},
      {"kinetic", value(d.kinetic)},
      {"potential", value(d.potential)},
      {"total", value(d.total)},
      {"px", value(d.momentum[0])},
      {"py", value(d.momentum[1])},
      {"pz", value(d.momentum[2])},
      {"cx", value(d.centre[0])},
      {"cy", value(d.centre[1])},
      {"cz", value(d.centre[2])},
      {"closest_pair", json ? (pair ? JsonString(PairText(d.closest)) : "null") : PairText(d.closest)},
      {"closest_distance", pair ? value(d.closest.distance) : (json ? "null" : "")},
      {"conserved", json ? (d.conserving ? "true" : "false") : (d.conserving ? "1" : "0")},
      {"reason", json ? JsonString(d.reason) : CsvField(d.reason)},
  };
}

void WriteCsv(const orb::SceneDiagnostics& d, std::ostream& out) {
  // Two passes over one list write the header and the row, so a field added to NamedFigures lands
  // under its own name without a change here.
  const auto figures = NamedFigures(d, false);
  for (std::size_t i = 0; i < figures.size(); ++i) out << (i ? "," : "") << figures[i].first;
  out << "\n";
  for (std::size_t i = 0; i < figures.size(); ++i) out << (i ? "," : "") << figures[i].second;
  out << "\n";
}

void WriteJson(const orb::SceneDiagnostics& d, std::ostream& out) {
  // The values arrive as finished JSON, with strings already quoted, so they are written as they
  // stand; quotes added here would turn numbers, null and true into strings.
  const auto figures = NamedFigures(d, true);
  out << "{\n";
  for (std::size_t i = 0; i < figures.size(); ++i)
    out << "  \"" << figures[i].first << "\": " << figures[i].second << (i + 1 < figures.size() ? ",\n" : "\n");
  out << "}\n";
}

}  // namespace

int StatsCommand(const std::vector<std::string>& words, ToolIo& io) {
  const std::string help = std::string(kHelpStart) + kLawOptionsHelp + kHelpEnd;
  CommandLine line("stats", help, 1, "expects exactly one scene file");
  // The law options must be declared before Parse runs, because ReadLawOptions afterwards takes
  // them from the same parsed line.
  DeclareLawOptions(line);
  line.Valued("--format");
  if (const auto status = line.Parse(words, io)) return *status;
  const std::string format = line.Value("--format").value_or("text");
  if (format != "text" && format != "csv" && format != "json")
    return UsageError(io, "stats", "unknown format '" + format + "' (expected text, csv or json)");
  orb::LawSettings settings;
  // An empty string means that the options were read; anything else is the message for the usage
  // error. The settings keep their defaults where no option is given.
  if (const std::string error = ReadLawOptions(line, settings); !error.empty())
    return UsageError(io, "stats", error);

  orb::Global g;
  if (!LoadScene(io, "stats", line.Operands()[0], g)) return kExitFailure;
  const orb::SceneDiagnostics figures = orb::DiagnoseScene(g, settings);
  if (format == "text") WriteText(figures, io.out);
  else if (format == "csv") WriteCsv(figures, io.out);
  else WriteJson(figures, io.out);
  // A scene that does not conserve energy or momentum still ends in success: that finding is in
  // the output, not in the exit status.
  return kExitOk;
}

}  // namespace tgrv
