/*
 * Advances a scene file by up to N time steps and stores the result as a scene record, with an
 * optional CSV of figures and an optional condition that ends the run early. RunCommand reads all
 * options, loads the scene, checks the targets and then lets RunSceneSteps drive the engine and
 * notify the observers. The stop watch, the recorder and the final store all work on the same
 * scene object, which the steps change in place. After the run the recorder is finished first,
 * then the scene is stored, and the figures file is committed last.
 */
#include <algorithm>
#include <optional>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "DiagnosticsRecorder.h"
#include "LawOptions.h"
#include "OutputFile.h"
#include "SceneRun.h"
#include "TerminalProgress.h"
#include "session/StopCondition.h"
#include "storage/SceneRecord.h"

namespace tgrv {

namespace {

// The help is in three parts so that the thread and law option texts can stand between the
// command's own options.
constexpr char kHelpStart[] =
    "Usage: tgrv run FILE --steps N -o OUT.tgrv [options]\n"
    "\n"
    "Makes N time steps of the scene file FILE and writes the result to OUT.tgrv\n"
    "(which may be FILE itself; the file is replaced through a temporary file and\n"
    "a rename). Settings not given are the window's defaults.\n"
    "\n"
    "  --steps N                  number of steps (0 or more)\n"
    "  -o, --output OUT.tgrv      the file to write\n"
    "  --diagnostics OUT.csv      record the scene figures of the run in OUT.csv\n"
    "                             ('-': standard output), one row for step 0, for\n"
    "                             every N-th step and for the last step, under the\n"
    "                             header\n"
    "                             step,kinetic,potential,total,drift,px,py,pz,\n"
    "                             closest_k,closest_j,closest_distance,conserved;\n"
    "                             every field a number (numpy.loadtxt reads the\n"
    "                             file): values as decimals that read back to\n"
    "                             their 80 bits, drift relative to the total energy\n"
    "                             of step 0, the closest pair as its two slots (0,0\n"
    "                             and a distance of nan without two present taons),\n"
    "                             conserved 1 or 0 (see 'tgrv stats'). The file is\n"
    "                             replaced at the end of the run, and only when\n"
    "                             OUT.tgrv was written (or a step faulted)\n"
    "  --every N                  with --diagnostics: a row every N steps (1)\n"
    "  --until CONDITION          stop after the first step after which CONDITION\n"
    "                             holds (at most N steps); the state after that\n"
    "                             step is written, the exit status is 0 and\n"
    "                             standard error says which step and why:\n"
    "                             \"stopped at step 41,207: closest 0.0499993\n"
    "                             (taons 3 and 7)\". The conditions are below\n";

constexpr char kHelpThreads[] =
    "  --threads N                share each step among at most N threads (0, the\n"
    "                             default: every processor this program may use,\n"
    "                             fewer for a scene with too few pairs);\n"
    "                             the result is the same to the last bit\n";

// RunCommand appends the list of conditions after this part, which is what the text of --until
// means by "below".
constexpr char kHelpEnd[] =
    "  --keep-last-good           when a step faults, write the state after the last\n"
    "                             good step instead of nothing\n"
    "  --help                     show this text\n"
    "\n"
    "A floating-point fault (an invalid operation, a division by zero, an overflow\n"
    "or a non-finite value, as when two present taons share a position) stops the\n"
    "run; the exit status is then 1 and the message names the step that failed.\n"
    "On a terminal, a run that takes more than a second shows a progress bar on\n"
    "standard error, with the rate and the time left, and a summary line at its\n"
    "end.\n";

}  // namespace

// Stopping early through --until counts as success. A fault is a failure even when
// --keep-last-good has stored the state before it.
int RunCommand(const std::vector<std::string>& words, ToolIo& io) {
  const std::string help = std::string(kHelpStart) + kHelpThreads + kLawOptionsHelp + kHelpEnd +
                           "\nConditions of --until, evaluated after every step:\n" + orb::StopConditionHelp("  ");
  CommandLine line("run", help, 1, "expects exactly one scene file");
  DeclareLawOptions(line);
  line.Flag("--keep-last-good").Valued("--steps").Valued("-o").Valued("--output");
  line.Valued("--diagnostics").Valued("--every").Valued("--threads").Valued("--until");
  if (const auto status = line.Parse(words, io)) return *status;
  const std::string& inPath = line.Operands()[0];

  const auto stepsText = line.Value("--steps");
  // The step count has no default here: leaving it out is a usage error, not a run of 0 steps.
  if (!stepsText) return UsageError(io, "run", "missing --steps N");
  std::int64_t steps = 0;
  if (!ReadCount(*stepsText, steps))
    return UsageError(io, "run", "--steps takes a whole number 0 or more, not '" + *stepsText + "'");

  std::string outError;
  const std::string outPath = OutputOption(line, "OUT.tgrv", outError);
  if (!outError.empty()) return UsageError(io, "run", outError);

  orb::LawSettings settings;
  if (const std::string error = ReadLawOptions(line, settings); !error.empty()) return UsageError(io, "run", error);

  const auto diagnosticsPath = line.Value("--diagnostics");
  std::int64_t every = 1;
  if (const auto everyText = line.Value("--every")) {
    // A stride without figures would have no effect, so it is refused instead of being silently
    // ignored.
    if (!diagnosticsPath) return UsageError(io, "run", "--every needs --diagnostics OUT.csv");
    // ReadCount serves --steps too, where 0 is allowed, so a stride of 0 has to be excluded
    // separately.
    if (!ReadCount(*everyText, every) || every == 0)
      return UsageError(io, "run", "--every takes a whole number 1 or more, not '" + *everyText + "'");
  }

  std::int64_t threads = 0;
  if (const auto threadsText = line.Value("--threads"); threadsText && !ReadCount(*threadsText, threads))
    return UsageError(io, "run", "--threads takes a whole number 0 or more, not '" + *threadsText + "'");

  // Stays empty when no condition is given, which later means a null pointer for RunSceneSteps and
  // no closing report. The text is parsed before the scene is loaded, so a mistyped condition
  // costs no work.
  std::optional<orb::StopWatch> until;
  if (const auto conditionText = line.Value("--until")) {
    const orb::StopConditionParse parsed = orb::ParseStopCondition(*conditionText);
    if (!parsed.condition) return UsageError(io, "run", "--until '" + *conditionText + "': " + parsed.error);
    until.emplace(*parsed.condition, settings);
  }

  orb::Global g;
  if (!LoadScene(io, "run", inPath, g)) return kExitFailure;
  // The watch is started on the scene as loaded, before the engine changes it.
  if (until) until->Start(g);

  // Every target is checked before the first step: a run whose result could
  // not be kept is not made. The figures go to a temporary as the run makes
  // them and take the old file's place only once OUT.tgrv is written (or,
  // after a fault, once the run is over); "-" is standard output.
  if (const auto refused = CheckOutput(io, "run", outPath)) return *refused;
  // Declared outside the branch that opens it because the recorder writes to its stream during the
  // whole run and keepFigures commits it afterwards. For "-" or without --diagnostics it is never
  // opened.
  OutputFile diagnosticsFile;
  const bool diagnosticsToFile = diagnosticsPath && *diagnosticsPath != "-";
  if (diagnosticsToFile) {
    if (const auto refused = diagnosticsFile.Open(io, "run", *diagnosticsPath)) return *refused;
  }
  std::optional<DiagnosticsRecorder> recorder;
  if (diagnosticsPath) {
    recorder.emplace(diagnosticsToFile ? diagnosticsFile.Stream() : io.out, settings, every);
    // Has to come before the first step: the figures include a row for step 0, and the drift is
    // relative to the total energy of that step.
    recorder->Start(g);
  }

  TerminalProgress progress(io.err, io.errIsTerminal);
  // The list holds plain pointers to locals of this function. Both observers are declared before
  // the run and must stay in place until it is over.
  std::vector<RunObserver*> observers = {&progress};
  if (recorder) observers.push_back(&*recorder);
  orb::Stepper engine;
  // No upper limit was put on the number when it was read, so it is cut to 1 << 20 before it is
  // narrowed to int: 5000000000 becomes 1048576 instead of some truncated value.
  engine.SetThreads(static_cast<int>(std::min<std::int64_t>(threads, 1 << 20)));
  const RunOutcome outcome = RunSceneSteps(engine, g, settings, steps, observers, until ? &*until : nullptr);
  // stepsDone can be smaller than steps, after a fault or when the condition held.
  progress.Finish(outcome.stepsDone, steps, engine.LastStepThreadCount());

  // Runs after a fault as well, and before any commit, so that the last row is in the stream by
  // the time the figures file is put in place.
  if (recorder) recorder->Finish(outcome.stepsDone, g);
  // True when there is no file to commit, that is for standard output or without --diagnostics;
  // otherwise the result of the commit. Each path below calls it at most once.
  const auto keepFigures = [&] { return !diagnosticsToFile || diagnosticsFile.Commit(io, "run"); };

  if (outcome.Faulted()) {
    std::string message = inPath + ": step " + std::to_string(outcome.failedStep) + " of " + std::to_string(steps) +
                          " failed with a floating-point fault (an invalid operation, a division by zero, "
                          "an overflow or a non-finite value)";
    // By default a fault leaves OUT.tgrv unwritten, but figures that were asked for are still
    // kept. If step 8 faults, the message names step 8 and says that the figures up to step 7 were
    // written.
    if (!line.Has("--keep-last-good")) {
      if (!diagnosticsPath) return Failure(io, "run", message + "; nothing was written");
      if (!keepFigures()) return Failure(io, "run", message + "; nothing was written");
      return Failure(io, "run",
                     message + "; " + outPath + " was not written, the figures up to step " +
                         std::to_string(outcome.stepsDone) + " were");
    }
    // The || keeps the order: if the record cannot be stored, keepFigures is not called and the
    // old figures file stays. The fault is still reported in that case, since it is why the run
    // ended.
    if (!StoreRecord(io, "run", outPath, orb::PackScene(g)) || !keepFigures()) {
      Failure(io, "run", message);
      return kExitFailure;
    }
    return Failure(io, "run",
                   message + "; the state after step " + std::to_string(outcome.stepsDone) + " was written to " +
                       outPath);
  }
  if (!StoreRecord(io, "run", outPath, orb::PackScene(g))) return kExitFailure;
  // At this point OUT.tgrv has already been replaced, so the message says which of the two files
  // is new.
  if (!keepFigures()) return Failure(io, "run", "the figures were not written; " + outPath + " was");
  // An event is set when the condition ended the run. If a condition was given and there is no
  // event, the user is told that it never held.
  if (outcome.event) {
    Report(io, "tgrv run: " + outcome.event->Message());
  } else if (until) {
    Report(io, "tgrv run: the condition did not hold in " + orb::GroupedNumber(outcome.stepsDone) + " steps");
  }
  return kExitOk;
}

}  // namespace tgrv
