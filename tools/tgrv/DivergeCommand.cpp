/*
 * Runs two scenes side by side and writes their divergence as CSV. DivergeCommand checks the
 * options, loads both scenes, opens the output and gives RunTwins one engine per scene; the
 * callback receives each measured divergence and turns it into a row through WriteRow. Option
 * errors are found before a scene is read, and both scenes are read before the output is opened.
 * After the run the file is committed first and a fault is reported second.
 */
#include <algorithm>
#include <optional>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "FigureText.h"
#include "LawOptions.h"
#include "OutputFile.h"
#include "session/TwinRun.h"
#include "session/UlpDistance.h"

namespace tgrv {

namespace {

constexpr char kHelpStart[] =
    "Usage: tgrv diverge A.tgrv B.tgrv --steps N -o OUT.csv [options]\n"
    "\n"
    "Steps the two scenes in lockstep under the same law and records how fast\n"
    "they part (for a twin made with 'tgrv perturb'). One row for step 0, for\n"
    "every K-th step and for the last step when it is not one of those, under\n"
    "the header\n"
    "  step,max_ulp,taon,quantity,position_distance,log10_position_distance,note\n"
    "max_ulp is the largest distance in units in the last place, as 'tgrv diff'\n"
    "counts it, over the six values of every taon present in both scenes (a\n"
    "whole decimal number), taon and quantity (x y z u v w) where it occurs\n"
    "(0 and empty while the scenes agree); position_distance is the largest\n"
    "distance between a taon's two positions and log10_position_distance its\n"
    "base-10 logarithm (-inf while 0), both as decimals that read back to their\n"
    "80 bits. note names what the figures cannot show: a taon present in only\n"
    "one scene, a NaN (whose distance is not defined) or an infinity; such\n"
    "notes are also said on standard error, once.\n"
    "\n"
    "  --steps N                  number of steps (0 or more)\n"
    "  --every K                  a row every K steps (1)\n"
    "  -o, --output OUT.csv       the file to write ('-': standard output); it is\n"
    "                             replaced at the end of the run\n"
    "  --threads N                share each step among at most N threads (0: as\n"
    "                             many as they are worth); the same bits\n";

constexpr char kHelpEnd[] =
    "  --help                     show this text\n"
    "\n"
    "A floating-point fault of a step of either scene ends the run with exit\n"
    "status 1, naming the scene and the step; the rows made are written.\n";

std::string NoteText(const std::vector<std::string>& notes) {
  std::string text;
  for (const std::string& note : notes) text += (text.empty() ? "" : "; ") + note;
  return text;
}

// Taon 0 stands for no differing value, so the quantity column is left empty then instead of
// naming a quantity that was not found.
void WriteRow(std::ostream& out, const orb::TwinDivergence& d) {
  out << d.step << ',' << orb::WholeNumberText(d.maxUlp) << ',' << d.taon << ','
      << (d.taon != 0 ? orb::TwinQuantityName(d.quantity) : "") << ',' << FigureText(d.positionDistance) << ','
      << FigureText(d.log10PositionDistance) << ',' << CsvField(NoteText(d.notes)) << '\n';
}

}  // namespace

int DivergeCommand(const std::vector<std::string>& words, ToolIo& io) {
  // CommandLine keeps a view of the help, not a copy, so the joined text needs a variable that
  // lives as long as line. Passing the concatenation directly would leave the view dangling by the
  // time Parse prints it.
  const std::string help = std::string(kHelpStart) + kLawOptionsHelp + kHelpEnd;
  CommandLine line("diverge", help, 2, "expects two scene files");
  DeclareLawOptions(line);
  line.Valued("--steps").Valued("--every").Valued("-o").Valued("--output").Valued("--threads");
  if (const auto status = line.Parse(words, io)) return *status;
  const std::string& pathA = line.Operands()[0];
  const std::string& pathB = line.Operands()[1];

  const auto stepsText = line.Value("--steps");
  if (!stepsText) return UsageError(io, "diverge", "missing --steps N");
  std::int64_t steps = 0;
  if (!ReadCount(*stepsText, steps))
    return UsageError(io, "diverge", "--steps takes a whole number 0 or more, not '" + *stepsText + "'");
  std::int64_t every = 1;
  // every keeps its default of 1 unless the option is present; ReadCount lets 0 through, so it is
  // refused here.
  if (const auto everyText = line.Value("--every"); everyText && (!ReadCount(*everyText, every) || every == 0))
    return UsageError(io, "diverge", "--every takes a whole number 1 or more, not '" + *everyText + "'");
  std::int64_t threads = 0;
  if (const auto threadsText = line.Value("--threads"); threadsText && !ReadCount(*threadsText, threads))
    return UsageError(io, "diverge", "--threads takes a whole number 0 or more, not '" + *threadsText + "'");

  std::string outError;
  const std::string outPath = OutputOption(line, "OUT.csv", outError);
  if (!outError.empty()) return UsageError(io, "diverge", outError);

  orb::LawSettings settings;
  if (const std::string error = ReadLawOptions(line, settings); !error.empty())
    return UsageError(io, "diverge", error);

  orb::Global a, b;
  if (!LoadScene(io, "diverge", pathA, a) || !LoadScene(io, "diverge", pathB, b)) return kExitFailure;

  OutputFile file;
  const bool toFile = outPath != "-";
  if (toFile) {
    if (const auto refused = file.Open(io, "diverge", outPath)) return *refused;
  }
  std::ostream& out = toFile ? file.Stream() : io.out;
  out << "step,max_ulp,taon,quantity,position_distance,log10_position_distance,note\n";

  orb::Stepper engineA, engineB;
  // The cap of 1048576 is applied while the count is still 64 bits wide. Cast directly to a 32-bit
  // int, 4294967296 would become 0, which asks for an automatic number of threads.
  const int threadCount = static_cast<int>(std::min<std::int64_t>(threads, 1 << 20));
  engineA.SetThreads(threadCount);
  engineB.SetThreads(threadCount);
  bool noted = false;
  const orb::TwinRunOutcome outcome =
      orb::RunTwins(engineA, a, engineB, b, settings, steps, every, [&](const orb::TwinDivergence& d) {
        WriteRow(out, d);
        // Rows keep carrying their notes, but standard error gets just those of the first row that
        // has some, so a lasting condition does not repeat its message.
        if (!d.notes.empty() && !noted) {
          noted = true;
          Report(io, "tgrv diverge: step " + std::to_string(d.step) + ": " + NoteText(d.notes));
        }
        return true;
      });

  // Committing comes before the fault check so that the rows made up to a fault are kept, as the
  // message below says. If the commit fails, that ends the command and the fault is not reported.
  if (toFile && !file.Commit(io, "diverge")) return kExitFailure;
  if (outcome.faultedScene != 0) {
    const std::string& path = outcome.faultedScene == 1 ? pathA : pathB;
    // stepsDone counts completed steps, so the failed one is the next: with 7 done of 20, the
    // message names step 8 of 20 and rows up to step 7.
    return Failure(io, "diverge",
                   path + ": step " + std::to_string(outcome.stepsDone + 1) + " of " + std::to_string(steps) +
                       " failed with a floating-point fault; the rows up to step " +
                       std::to_string(outcome.stepsDone) + " were written");
  }
  return kExitOk;
}

}  // namespace tgrv
