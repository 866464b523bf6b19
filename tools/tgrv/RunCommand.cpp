#include <charconv>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "LawOptions.h"
#include "SceneRun.h"
#include "TerminalProgress.h"
#include "storage/SceneRecord.h"

namespace tgrv {

namespace {

constexpr char kHelpStart[] =
    "Usage: tgrv run FILE --steps N -o OUT.tgrv [options]\n"
    "\n"
    "Makes N time steps of the scene file FILE and writes the result to OUT.tgrv\n"
    "(which may be FILE itself; the file is replaced through a temporary file and\n"
    "a rename). Settings not given are the window's defaults.\n"
    "\n"
    "  --steps N                  number of steps (0 or more)\n"
    "  -o, --output OUT.tgrv      the file to write\n";

constexpr char kHelpEnd[] =
    "  --keep-last-good           when a step faults, write the state after the last\n"
    "                             good step instead of nothing\n"
    "  --help                     show this text\n"
    "\n"
    "A floating-point fault (an invalid operation, a division by zero, an overflow\n"
    "or a non-finite value, as when two present taons share a position) stops the\n"
    "run; the exit status is then 1 and the message names the step that failed.\n"
    "On a terminal, a run that takes more than a second shows a progress bar on\n"
    "standard error.\n";

bool ReadStepCount(const std::string& text, std::int64_t& steps) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), steps);
  return !text.empty() && text[0] != '-' && ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

int RunCommand(const std::vector<std::string>& words, ToolIo& io) {
  const std::string help = std::string(kHelpStart) + kLawOptionsHelp + kHelpEnd;
  CommandLine line("run", help, 1, "expects exactly one scene file");
  DeclareLawOptions(line);
  line.Flag("--keep-last-good").Valued("--steps").Valued("-o").Valued("--output");
  if (const auto status = line.Parse(words, io)) return *status;
  const std::string& inPath = line.Operands()[0];

  const auto stepsText = line.Value("--steps");
  if (!stepsText) return UsageError(io, "run", "missing --steps N");
  std::int64_t steps = 0;
  if (!ReadStepCount(*stepsText, steps))
    return UsageError(io, "run", "--steps takes a whole number 0 or more, not '" + *stepsText + "'");

  const auto shortOut = line.Value("-o"), longOut = line.Value("--output");
  if (shortOut && longOut) return UsageError(io, "run", "give the output file once (-o or --output)");
  if (!shortOut && !longOut) return UsageError(io, "run", "missing -o OUT.tgrv");
  const std::string outPath = shortOut ? *shortOut : *longOut;

  orb::LawSettings settings;
  if (const std::string error = ReadLawOptions(line, settings); !error.empty()) return UsageError(io, "run", error);

  orb::Global g;
  if (!LoadScene(io, "run", inPath, g)) return kExitFailure;

  TerminalProgress progress(io.err, io.errIsTerminal);
  orb::Stepper engine;  // one thread per core
  const RunOutcome outcome = RunSceneSteps(engine, g, settings, steps, &progress);
  progress.Finish(outcome.stepsDone, steps);

  if (outcome.Faulted()) {
    std::string message = inPath + ": step " + std::to_string(outcome.failedStep) + " of " + std::to_string(steps) +
                          " failed with a floating-point fault (an invalid operation, a division by zero, "
                          "an overflow or a non-finite value)";
    if (!line.Has("--keep-last-good")) return Failure(io, "run", message + "; nothing was written");
    if (!StoreRecord(io, "run", outPath, orb::PackScene(g))) {
      Failure(io, "run", message);
      return kExitFailure;
    }
    return Failure(io, "run",
                   message + "; the state after step " + std::to_string(outcome.stepsDone) + " was written to " +
                       outPath);
  }
  if (!StoreRecord(io, "run", outPath, orb::PackScene(g))) return kExitFailure;
  return kExitOk;
}

}  // namespace tgrv
