#include <string>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "ExactValue.h"
#include "SceneFields.h"
#include "TextTable.h"
#include "model/Global.h"
#include "view/NumberText.h"

namespace tgrv {

namespace {

constexpr char kHelp[] =
    "Usage: tgrv show FILE [--all] [--exact]\n"
    "\n"
    "Prints the time step, the fifteen law parameters by group and the position\n"
    "and velocity of every present taon of the scene file FILE.\n"
    "\n"
    "  --all    also list the absent slots (their stored values, marked \"absent\")\n"
    "  --exact  print every value as its 20-hex-digit raw encoding (sign and\n"
    "           exponent word, then the 64-bit significand), which reads back bit\n"
    "           for bit; without it values are shown with 15 significant digits\n"
    "  --help   show this text\n";

// Texts of one stored value, as the chosen form asks.
std::string ValueText(const orb::SceneRecord& record, std::size_t offset, bool exact) {
  if (exact) return ExactText(BytesAt(record, offset));
  return orb::FormatNumber(ValueAt(record, offset), '.');
}

// "1-30", "31-50", "51-60": the slots of group g under the group rule.
std::string GroupSlots(int group) {
  int first = 0, last = 0;
  for (int k = 1; k <= orb::MaxTaons; ++k) {
    if (orb::GroupOf(k, orb::MaxTaons) != group) continue;
    if (first == 0) first = k;
    last = k;
  }
  return std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

int ShowCommand(const std::vector<std::string>& words, ToolIo& io) {
  CommandLine line("show", kHelp, 1, "expects exactly one scene file");
  line.Flag("--all").Flag("--exact");
  if (const auto status = line.Parse(words, io)) return *status;
  const bool all = line.Has("--all");
  const bool exact = line.Has("--exact");

  orb::SceneRecord record;
  if (!LoadRecord(io, "show", line.Operands()[0], record)) return kExitFailure;

  io.out << "Dt  " << ValueText(record, DtOffset(), exact) << "\n\n";

  TextTable parameters;
  parameters.AddRow({"group", "taons", "A", "B", "C", "D", "F"});
  for (int group = 1; group <= 3; ++group) {
    std::vector<std::string> row = {std::to_string(group), GroupSlots(group)};
    for (int p = 0; p < 5; ++p) row.push_back(ValueText(record, ParameterOffset((group - 1) * 5 + p), exact));
    parameters.AddRow(std::move(row));
  }
  parameters.Write(io.out);

  int present = 0;
  for (int k = 1; k <= orb::MaxTaons; ++k) present += IsPresent(record, k) ? 1 : 0;
  io.out << "\nTaons present: " << present << " of " << orb::MaxTaons << "\n";

  TextTable taons;
  std::vector<std::string> header = {"k"};
  if (all) header.push_back("slot");
  header.insert(header.end(), kTaonValueNames.begin(), kTaonValueLabels.end());
  taons.AddRow(std::move(header));
  bool anyRow = false;
  for (int k = 1; k <= orb::MaxTaons; ++k) {
    const bool isPresent = IsPresent(record, k);
    if (!isPresent && !all) continue;
    std::vector<std::string> row = {std::to_string(k)};
    if (all) row.push_back(isPresent ? "present" : "absent");
    for (int q = 0; q < 6; ++q) row.push_back(ValueText(record, TaonValueOffset(k, q), exact));
    taons.AddRow(std::move(row));
    anyRow = true;
  }
  if (anyRow) taons.Write(io.out);
  return kExitOk;
}

}  // namespace tgrv
