/*
 * Turns the words of a command line into one command call and an exit status. RunTool hands the
 * words to Dispatch, which answers help and version itself, or finds the command by the first word
 * and passes it the rest. RunTool then flushes the output, and a failed write replaces whatever
 * status came back. Commands come from a fixed table and from a list the caller supplies, so a
 * program can add its own without a change here.
 */
#include <map>

#include "CommandSupport.h"
#include "Commands.h"

#ifndef TGRV_VERSION
// Used when the build defines no version; --version then prints "tgrv unknown".
#define TGRV_VERSION "unknown"
#endif

namespace tgrv {

namespace {

constexpr char kHelp[] =
    "Usage: tgrv COMMAND [ARGUMENTS]\n"
    "\n"
    "Works on Orbilume scene files (*.tgrv) without the window.\n"
    "\n"
    "Commands:\n"
    "  show FILE [--all] [--exact] [--format text|csv|json]\n"
    "                                       print the time step, parameters and taons\n"
    "  export FILE [--format csv|json] [--decimal] [--table]\n"
    "                                       write the whole record as text, exactly\n"
    "                                       (--table: the slots as one plain table)\n"
    "  import TEXT OUT.tgrv                 write a scene file from such a text\n"
    "  new OUT.tgrv --square                write the easy square\n"
    "  run FILE --steps N -o OUT.tgrv ...   make N time steps (--diagnostics OUT.csv\n"
    "                                       records the scene figures on the way,\n"
    "                                       --until CONDITION stops at an event)\n"
    "  stats FILE [options] [--format text|csv|json]\n"
    "                                       print energy, momentum, closest pair and\n"
    "                                       whether the law conserves them\n"
    "  diff A.tgrv B.tgrv                   compare two scene files value by value\n"
    "  perturb FILE --taon K --quantity Q --ulps N -o OUT.tgrv\n"
    "                                       move one value by N units in the last place\n"
    "  diverge A.tgrv B.tgrv --steps N -o OUT.csv ...\n"
    "                                       step both in lockstep and record how they part\n"
    "  render FILE --steps N -o OUT ...     draw the run as a movie (.mp4, .webm),\n"
    "                                       numbered PNG pictures (a folder) or, for\n"
    "                                       --steps 0, one picture (.png)\n"
    "\n"
    "  --help     show this text ('tgrv COMMAND --help' for one command)\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 on success, 1 on failure (for diff: the files differ),\n"
    "2 on a usage error or when standard output cannot be written (for diff:\n"
    "any error).\n";

// Built on the first call and shared by later ones. The help text also lists render, which is not
// in this table and so is found only if the caller passes it in `more`.
const std::map<std::string, Command>& CommandTable() {
  static const std::map<std::string, Command> table = {
      {"show", ShowCommand}, {"export", ExportCommand}, {"import", ImportCommand},
      {"new", NewCommand},   {"run", RunCommand},       {"diff", DiffCommand},  {"stats", StatsCommand},
      {"perturb", PerturbCommand}, {"diverge", DivergeCommand},
  };
  return table;
}

// The command of that name among the core's and `more`, or none.
Command Find(const std::string& name, const std::vector<NamedCommand>& more) {
  // The table is searched first, so an entry in `more` cannot replace a command of the same name;
  // within `more` the first match wins.
  if (const auto it = CommandTable().find(name); it != CommandTable().end()) return it->second;
  for (const NamedCommand& c : more)
    if (name == c.name) return c.command;
  return nullptr;
}

int Dispatch(const std::vector<std::string>& words, ToolIo& io, const std::vector<NamedCommand>& more) {
  if (words.empty()) {
    // Help that was not asked for goes to the error stream with a failing status, so a script
    // reading the output gets nothing it could take for a result.
    io.err << kHelp;
    return kExitUsage;
  }
  const std::string& first = words[0];
  // Only the first word is tested, so "show --help" still reaches the show command. As this comes
  // before the lookup, a command named "help" could not be reached.
  if (first == "--help" || first == "-h" || first == "help") {
    io.out << kHelp;
    return kExitOk;
  }
  if (first == "--version") {
    io.out << "tgrv " << TGRV_VERSION << "\n";
    return kExitOk;
  }
  const Command command = Find(first, more);
  if (!command) {
    Report(io, "tgrv: unknown command '" + first + "'");
    Report(io, "Try 'tgrv --help'.");
    return kExitUsage;
  }
  // The command's own name is dropped: "show a.tgrv" arrives as the single word "a.tgrv".
  const std::vector<std::string> rest(words.begin() + 1, words.end());
  return command(rest, io);
}

}  // namespace

int RunTool(const std::vector<std::string>& words, ToolIo& io, const std::vector<NamedCommand>& more) {
  const int status = Dispatch(words, io, more);
  // Buffered text may fail only when it is really written, for instance on a full disk, so the
  // stream is flushed before its state is tested.
  io.out.flush();
  if (io.out) return status;
  // Looked up again just to word the message: a known command is named, while --help, --version or
  // an unknown word gives plain "tgrv".
  const bool command = !words.empty() && Find(words[0], more) != nullptr;
  Report(io, (command ? "tgrv " + words[0] : std::string("tgrv")) + ": standard output: write failed");
  // Replaces even a success, since the caller did not get the complete output.
  return kExitOutputFailure;
}

}  // namespace tgrv
