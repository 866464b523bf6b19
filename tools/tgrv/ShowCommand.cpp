/*
 * Prints one scene file as aligned tables, CSV or JSON on the tool's output stream. ShowCommand
 * checks the words, loads the record and joins it with the two switches in a Listing, which goes
 * to exactly one of three writers. The writers walk groups and slots in rising order and reach the
 * values by byte offset, while the Listing decides for them which slots appear and how a stored
 * value is spelled. The record is only read here, never changed.
 */
#include <string>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "NumberForm.h"
#include "SceneFields.h"
#include "TextTable.h"
#include "model/Global.h"
#include "model/LawParameters.h"
#include "view/NumberText.h"

namespace tgrv {

namespace {

constexpr char kHelp[] =
    "Usage: tgrv show FILE [--all] [--exact] [--format text|csv|json]\n"
    "\n"
    "Prints the time step, the fifteen law parameters by group and the position\n"
    "(x, y, z) and velocity (u, v, w) of every present taon of the scene file FILE.\n"
    "\n"
    "  --all                   also list the absent slots (their stored values,\n"
    "                          marked \"absent\")\n"
    "  --exact                 print every value as its 20-hex-digit raw encoding\n"
    "                          (sign and exponent word, then the 64-bit\n"
    "                          significand), which reads back bit for bit\n"
    "  --format text|csv|json  text (the default): tables, values with 15\n"
    "                          significant digits; csv: the taons alone, one row\n"
    "                          each under the header k,x,y,z,u,v,w (with --all\n"
    "                          k,present,x,...); json: all of it; in both every\n"
    "                          value as the shortest decimal that reads back to\n"
    "                          the same 80 bits, inf, -inf, or 0x and 20 hex\n"
    "                          digits for a NaN or a pattern that is no x87 number\n"
    "  --help                  show this text\n";

// "1-30", "31-50", "51-60": the slots of group g under the group rule.
std::pair<int, int> GroupSlots(int group) {
  // Zero can mean "none found yet" because slots count from 1. Only the lowest and highest match
  // are kept, so the pair describes a group truly only while its slots are contiguous; for group
  // 2, slot 31 sets first and last climbs to 50. A group without slots would give {0, 0}.
  int first = 0, last = 0;
  for (int k = 1; k <= orb::MaxTaons; ++k) {
    if (orb::GroupOf(k, orb::MaxTaons) != group) continue;
    if (first == 0) first = k;
    last = k;
  }
  return {first, last};
}

// What to show of a scene, and how.
struct Listing {
  // A reference, so the record must outlive the listing; ShowCommand keeps both as locals until
  // the writer returns.
  const orb::SceneRecord& record;
  bool all;
  bool exact;

  bool Shown(int k) const { return all || IsPresent(record, k); }

  // For the tables only. Without --exact the value is rounded for reading, so two different stored
  // values can print alike; Data and Json go through the stored bytes instead and keep every bit.
  std::string Text(std::size_t offset) const {
    if (exact) return StoredValueText(BytesAt(record, offset), NumberForm::Exact);
    return orb::FormatNumber(ValueAt(record, offset), '.');
  }
  NumberForm Form() const { return exact ? NumberForm::Exact : NumberForm::Decimal; }
  std::string Data(std::size_t offset) const { return StoredValueText(BytesAt(record, offset), Form()); }
  // Unlike Data, which gives the bare text for a CSV cell, this adds quotes where the text is no
  // JSON number, such as inf.
  std::string Json(std::size_t offset) const { return StoredValueJson(BytesAt(record, offset), Form()); }
};

void WriteText(const Listing& s, std::ostream& out) {
  out << "Dt  " << s.Text(DtOffset()) << "\n\n";

  TextTable parameters;
  std::vector<std::string> groupHeader = {"group", "taons"};
  for (std::size_t j = 0; j < orb::GroupParameterCount; ++j) groupHeader.emplace_back(orb::GroupParameterLetter(j));
  parameters.AddRow(std::move(groupHeader));
  for (int group = 1; group <= 3; ++group) {
    const auto [first, last] = GroupSlots(group);
    std::vector<std::string> row = {std::to_string(group), std::to_string(first) + "-" + std::to_string(last)};
    // The fifteen parameters lie group after group, five each: group 2 reads indices 5 to 9, group
    // 3 reads 10 to 14.
    for (int p = 0; p < 5; ++p) row.push_back(s.Text(ParameterOffset((group - 1) * 5 + p)));
    parameters.AddRow(std::move(row));
  }
  parameters.Write(out);

  // Counts every slot by its presence byte, whatever --all says, so the figure can be lower than
  // the number of rows below it.
  int present = 0;
  for (int k = 1; k <= orb::MaxTaons; ++k) present += IsPresent(s.record, k) ? 1 : 0;
  out << "\nTaons present: " << present << " of " << orb::MaxTaons << "\n";

  TextTable taons;
  std::vector<std::string> header = {"k"};
  // The extra column must be added under the same condition here and in the rows, or the values
  // would stand under the wrong headings.
  if (s.all) header.push_back("slot");
  header.insert(header.end(), kTaonValueNames.begin(), kTaonValueNames.end());
  taons.AddRow(std::move(header));
  bool anyRow = false;
  for (int k = 1; k <= orb::MaxTaons; ++k) {
    if (!s.Shown(k)) continue;
    std::vector<std::string> row = {std::to_string(k)};
    if (s.all) row.push_back(IsPresent(s.record, k) ? "present" : "absent");
    for (int q = 0; q < 6; ++q) row.push_back(s.Text(TaonValueOffset(k, q)));
    taons.AddRow(std::move(row));
    anyRow = true;
  }
  // With no row the table would be a lone header, so a scene without present taons ends at the "0
  // of 60" line unless --all is given.
  if (anyRow) taons.Write(out);
}

// Writes slots only; the time step and the parameters have no place in this table. With no slot
// shown, the header line still comes out.
void WriteCsv(const Listing& s, std::ostream& out) {
  out << "k" << (s.all ? ",present" : "");
  for (const std::string& name : kTaonValueNames) out << "," << name;
  out << "\n";
  for (int k = 1; k <= orb::MaxTaons; ++k) {
    if (!s.Shown(k)) continue;
    out << k;
    // Prints 1 for any presence byte that counts as present, not the byte itself.
    if (s.all) out << "," << (IsPresent(s.record, k) ? 1 : 0);
    for (int q = 0; q < 6; ++q) out << "," << s.Data(TaonValueOffset(k, q));
    out << "\n";
  }
}

// This layout is for other programs to read and is not the scene form: SceneFromJson refuses it,
// since "groups" is a member it does not know.
void WriteJson(const Listing& s, std::ostream& out) {
  out << "{\n  \"Dt\": " << s.Json(DtOffset()) << ",\n  \"groups\": [\n";
  for (int group = 1; group <= 3; ++group) {
    const auto [first, last] = GroupSlots(group);
    out << "    {\"group\": " << group << ", \"first_slot\": " << first << ", \"last_slot\": " << last;
    for (int p = 0; p < 5; ++p)
      out << ", \"" << orb::GroupParameterLetter(static_cast<std::size_t>(p))
          << "\": " << s.Json(ParameterOffset((group - 1) * 5 + p));
    out << (group < 3 ? "},\n" : "}\n");
  }
  int present = 0;
  for (int k = 1; k <= orb::MaxTaons; ++k) present += IsPresent(s.record, k) ? 1 : 0;
  out << "  ],\n  \"taons_present\": " << present << ",\n  \"taons\": [";
  bool anyShown = false;
  for (int k = 1; k <= orb::MaxTaons; ++k) {
    if (!s.Shown(k)) continue;
    // The comma goes before each object but the first, because with absent slots skipped it is not
    // known in advance which one is last.
    out << (anyShown ? ",\n" : "\n") << "    {\"k\": " << k;
    if (s.all) out << ", \"present\": " << (IsPresent(s.record, k) ? "true" : "false");
    for (int q = 0; q < 6; ++q) out << ", \"" << kTaonValueNames[q] << "\": " << s.Json(TaonValueOffset(k, q));
    out << "}";
    anyShown = true;
  }
  // An empty list closes on the same line, as "taons": [], since no object has started a new one.
  out << (anyShown ? "\n  ]\n}\n" : "]\n}\n");
}

}  // namespace

int ShowCommand(const std::vector<std::string>& words, ToolIo& io) {
  CommandLine line("show", kHelp, 1, "expects exactly one scene file");
  line.Flag("--all").Flag("--exact").Valued("--format");
  // A status from Parse ends the command here, before any file is touched.
  if (const auto status = line.Parse(words, io)) return *status;
  const std::string format = line.Value("--format").value_or("text");
  // Checked before loading, so a misspelt format is a usage error even when the file cannot be
  // read either.
  if (format != "text" && format != "csv" && format != "json")
    return UsageError(io, "show", "unknown format '" + format + "' (expected text, csv or json)");

  orb::SceneRecord record;
  // Index 0 relies on Parse having enforced the single operand asked for above. The record is used
  // only once loading has succeeded.
  if (!LoadRecord(io, "show", line.Operands()[0], record)) return kExitFailure;
  const Listing listing{record, line.Has("--all"), line.Has("--exact")};
  if (format == "text") WriteText(listing, io.out);
  else if (format == "csv") WriteCsv(listing, io.out);
  else WriteJson(listing, io.out);
  return kExitOk;
}

}  // namespace tgrv
