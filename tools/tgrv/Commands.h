#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tgrv {

// Exit statuses of every subcommand ("diff" uses Failure for "the files differ").
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// When standard output cannot be written, whatever the command: its output
// is lost, and for diff a 1 would claim that the files differ.
inline constexpr int kExitOutputFailure = 2;

// Where a subcommand writes: data to `out`, messages to `err`. A progress
// bar is drawn on `err` only when it is a terminal.
struct ToolIo {
  std::ostream& out;
  std::ostream& err;
  bool errIsTerminal = false;
};

// A subcommand: `words` are the arguments after its name.
using Command = int (*)(const std::vector<std::string>& words, ToolIo& io);
struct NamedCommand {
  const char* name;
  Command command;
};

// The whole program: `words` are the arguments after the program name;
// `more` are the subcommands of libraries beyond the core (render, which
// draws with Qt). It flushes `out` at the end and, if anything written there
// was lost, says so once and returns kExitOutputFailure.
int RunTool(const std::vector<std::string>& words, ToolIo& io, const std::vector<NamedCommand>& more = {});

// The subcommands; `words` are the arguments after the subcommand's name.
int ShowCommand(const std::vector<std::string>& words, ToolIo& io);
int ExportCommand(const std::vector<std::string>& words, ToolIo& io);
int ImportCommand(const std::vector<std::string>& words, ToolIo& io);
int NewCommand(const std::vector<std::string>& words, ToolIo& io);
int RunCommand(const std::vector<std::string>& words, ToolIo& io);
int DiffCommand(const std::vector<std::string>& words, ToolIo& io);
int StatsCommand(const std::vector<std::string>& words, ToolIo& io);
int PerturbCommand(const std::vector<std::string>& words, ToolIo& io);
int DivergeCommand(const std::vector<std::string>& words, ToolIo& io);
// In the render library (tgrv_render).
int RenderCommand(const std::vector<std::string>& words, ToolIo& io);

}  // namespace tgrv
