/*
 * Moves one value of one taon by a number of units in the last place and stores the record under
 * the output name. All options are read and checked first, then the scene is loaded, and only then
 * can the checks that need its content run: that the taon is present and that the value can be
 * moved. The output is written last, so every refusal before that leaves it untouched.
 */
#include <charconv>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "SceneFields.h"
#include "session/DecimalValue.h"
#include "session/UlpDistance.h"

namespace tgrv {

namespace {

constexpr char kHelp[] =
    "Usage: tgrv perturb IN.tgrv --taon K --quantity x|y|z|u|v|w --ulps N -o OUT.tgrv\n"
    "\n"
    "Writes IN.tgrv to OUT.tgrv with one value moved by N units in the last place\n"
    "of its 64-bit significand: N representable values up (N > 0) or down\n"
    "(N < 0), counted through zero as 'tgrv diff' counts them, so that\n"
    "'tgrv diff IN.tgrv OUT.tgrv' shows |N| ULPs. Every other byte stays. The\n"
    "twin of a run, for 'tgrv diverge IN.tgrv OUT.tgrv'.\n"
    "\n"
    "  --taon K              the taon, 1 to 60; it must be present\n"
    "  --quantity Q          x, y, z (position) or u, v, w (velocity)\n"
    "  --ulps N              a whole number, negative to move down\n"
    "  -o, --output OUT.tgrv the file to write (may be IN.tgrv)\n"
    "  --help                show this text\n"
    "\n"
    "A value that is a NaN or an invalid pattern has no neighbours, and a move\n"
    "beyond the largest finite value is refused: the exit status is then 1.\n";

// Accepts the text only when the whole of it is a number that fits 64 bits: "-3" passes, while
// "1.5" stops at the point and is refused. from_chars takes no leading plus sign or white space,
// so "+3" is refused as well.
bool ReadSigned(const std::string& text, std::int64_t& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

int PerturbCommand(const std::vector<std::string>& words, ToolIo& io) {
  CommandLine line("perturb", kHelp, 1, "expects exactly one scene file");
  line.Valued("--taon").Valued("--quantity").Valued("--ulps").Valued("-o").Valued("--output");
  if (const auto status = line.Parse(words, io)) return *status;
  const std::string& inPath = line.Operands()[0];

  std::int64_t k = 0;
  const auto taonText = line.Value("--taon");
  if (!taonText) return UsageError(io, "perturb", "missing --taon K");
  // The range is looked at only after the text has been read as a number, and it must hold before
  // k is narrowed to int and used to find the taon's bytes.
  if (!ReadCount(*taonText, k) || k < 1 || k > orb::MaxTaons)
    return UsageError(io, "perturb", "--taon takes a taon's number 1 to 60, not '" + *taonText + "'");

  const auto quantityText = line.Value("--quantity");
  if (!quantityText) return UsageError(io, "perturb", "missing --quantity x|y|z|u|v|w");
  // q serves both as the index into the names and as the value's place within the taon, so the
  // order of kTaonValueNames has to agree with TaonValueOffset. The bound is tested before the
  // name, and q ends at 6 when no name matches.
  int q = 0;
  while (q < 6 && kTaonValueNames[q] != *quantityText) ++q;
  if (q == 6) return UsageError(io, "perturb", "--quantity takes x, y, z, u, v or w, not '" + *quantityText + "'");

  std::int64_t ulps = 0;
  const auto ulpsText = line.Value("--ulps");
  if (!ulpsText) return UsageError(io, "perturb", "missing --ulps N");
  if (!ReadSigned(*ulpsText, ulps))
    return UsageError(io, "perturb", "--ulps takes a whole number, not '" + *ulpsText + "'");

  std::string outError;
  const std::string outPath = OutputOption(line, "OUT.tgrv", outError);
  if (!outError.empty()) return UsageError(io, "perturb", outError);

  orb::SceneRecord record;
  // The whole input is in memory before anything is written, which is what lets the output be the
  // input file itself.
  if (!LoadRecord(io, "perturb", inPath, record)) return kExitFailure;
  const int taon = static_cast<int>(k);
  const std::string name = "taon " + std::to_string(taon) + " " + kTaonValueNames[q];
  if (!IsPresent(record, taon)) return Failure(io, "perturb", inPath + ": taon " + std::to_string(taon) + " is not present");
  // The same offset is used to read the value and to store it, so no other value in the record
  // changes.
  const std::size_t offset = TaonValueOffset(taon, q);
  const orb::ExtendedBytes before = BytesAt(record, offset);
  const auto after = orb::StepByUlps(before, ulps);
  if (!after) {
    // StepByUlps gives nothing both for a value without neighbours and for a move that goes too
    // far. The kind of the old value tells the two apart, so that the message names the right
    // cause.
    const orb::PatternKind kind = orb::ClassifyPattern(before);
    if (kind == orb::PatternKind::NaN || kind == orb::PatternKind::Invalid)
      return Failure(io, "perturb", inPath + ": " + name + " is " + orb::DecimalText(before) + ", which has no neighbours");
    return Failure(io, "perturb", inPath + ": " + name + " moved by " + *ulpsText +
                                      " ULPs would leave the finite numbers");
  }
  StoreBytes(record, offset, *after);
  if (!StoreRecord(io, "perturb", outPath, record)) return kExitFailure;
  return kExitOk;
}

}  // namespace tgrv
