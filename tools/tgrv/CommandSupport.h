#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "CommandLine.h"
#include "Commands.h"
#include "model/Global.h"
#include "storage/SceneRecord.h"

namespace tgrv {

// Writes one line of a message on standard error. Every message of the tool
// passes through here, so that a file name or a text quoted in it can never
// put control characters or invalid UTF-8 on the terminal: they are shown
// escaped (PrintableText.h).
void Report(ToolIo& io, std::string_view line);

// Reads a whole number 0 or more written in decimal digits alone; false
// for anything else.
bool ReadCount(const std::string& text, std::int64_t& value);

// Writes "tgrv NAME: MESSAGE" and the pointer to the subcommand's help; returns kExitUsage.
int UsageError(ToolIo& io, const std::string& command, const std::string& message);

// The output path given with -o or --output, once; "" with `error` set to
// the usage message when neither or both are given (`missing` names the
// output in it: "missing -o OUT.tgrv").
std::string OutputOption(const CommandLine& line, const std::string& missing, std::string& error);

// Writes "tgrv NAME: MESSAGE"; returns kExitFailure.
int Failure(ToolIo& io, const std::string& command, const std::string& message);

// Reads the scene record of a file (its first 3824 bytes); on failure writes
// the reason, naming the file ("...: 3823 bytes, a scene file has 3824"), and
// returns false.
bool LoadRecord(ToolIo& io, const std::string& command, const std::string& path, orb::SceneRecord& record);

// Reads a scene file into g, a state as the window holds it once a scene is
// open; on failure writes the reason as LoadRecord does and returns false.
bool LoadScene(ToolIo& io, const std::string& command, const std::string& path, orb::Global& g);

// Writes a record to path through a temporary file and a rename; on failure
// writes the reason and returns false.
bool StoreRecord(ToolIo& io, const std::string& command, const std::string& path, const orb::SceneRecord& record);

}  // namespace tgrv
