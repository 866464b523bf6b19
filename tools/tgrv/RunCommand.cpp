#include <algorithm>
#include <cctype>
#include <charconv>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "SceneRun.h"
#include "TerminalProgress.h"
#include "storage/SceneRecord.h"

namespace tgrv {

namespace {

constexpr char kHelp[] =
    "Usage: tgrv run FILE --steps N -o OUT.tgrv [options]\n"
    "\n"
    "Makes N time steps of the scene file FILE and writes the result to OUT.tgrv\n"
    "(which may be FILE itself; the file is replaced through a temporary file and\n"
    "a rename). Settings not given are the window's defaults.\n"
    "\n"
    "  --steps N                  number of steps (0 or more)\n"
    "  -o, --output OUT.tgrv      the file to write\n"
    "  --formula E|PE|PES         the pair formula (E)\n"
    "  --mode gravoscope|taoscope the display mode, which sets the pair signs (gravoscope)\n"
    "  --cool                     damp every velocity by 1 % per step\n"
    "  --leave-out LIST           PES summands to leave out, a comma list of 1, 2, 3:\n"
    "                             1 is \"(1+6)'\", 2 is \"(2)'\", 3 is \"(3-:-5)'\"\n"
    "  --keep-last-good           when a step faults, write the state after the last\n"
    "                             good step instead of nothing\n"
    "  --help                     show this text\n"
    "\n"
    "A floating-point fault (an invalid operation, a division by zero, an overflow\n"
    "or a non-finite value, as when two present taons share a position) stops the\n"
    "run; the exit status is then 1 and the message names the step that failed.\n"
    "On a terminal, a run that takes more than a second shows a progress bar on\n"
    "standard error.\n";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The settings named by the options; an error text when one is not valid.
std::string ReadSettings(const CommandLine& line, orb::LawSettings& s) {
  if (const auto formula = line.Value("--formula")) {
    const std::string f = Lower(*formula);
    if (f == "e") s.formula = orb::Formula::E;
    else if (f == "pe") s.formula = orb::Formula::PE;
    else if (f == "pes") s.formula = orb::Formula::PES;
    else return "unknown formula '" + *formula + "' (expected E, PE or PES)";
  }
  if (const auto mode = line.Value("--mode")) {
    const std::string m = Lower(*mode);
    if (m == "gravoscope") s.mode = orb::DisplayMode::Gravoscope;
    else if (m == "taoscope") s.mode = orb::DisplayMode::Taoscope;
    else return "unknown mode '" + *mode + "' (expected gravoscope or taoscope)";
  }
  s.Cool = line.Has("--cool");
  if (const auto list = line.Value("--leave-out")) {
    std::size_t start = 0;
    while (true) {
      const auto comma = list->find(',', start);
      const std::string item = list->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (item == "1") s.LeaveOutT1 = true;
      else if (item == "2") s.LeaveOutT2 = true;
      else if (item == "3") s.LeaveOutT3 = true;
      else return "--leave-out takes a comma list of 1, 2 and 3, not '" + *list + "'";
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return {};
}

bool ReadStepCount(const std::string& text, std::int64_t& steps) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), steps);
  return !text.empty() && text[0] != '-' && ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

int RunCommand(const std::vector<std::string>& words, ToolIo& io) {
  CommandLine line("run", kHelp, 1, "expects exactly one scene file");
  line.Flag("--cool").Flag("--keep-last-good");
  line.Valued("--steps").Valued("--formula").Valued("--mode").Valued("--leave-out").Valued("-o").Valued("--output");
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
  if (const std::string error = ReadSettings(line, settings); !error.empty()) return UsageError(io, "run", error);

  // A state as the window holds it once a scene is open.
  orb::Global g;
  orb::ApplyStartDefaults(g);
  g.SpiralMode = 0;
  orb::ApplyFinalDefaults(g);
  g.Stopped = 1;
  orb::SceneRecord record;
  if (!LoadRecord(io, "run", inPath, record)) return kExitFailure;
  orb::UnpackScene(record, g);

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
