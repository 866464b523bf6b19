/*
 * Gives the subcommands their shared error messages, option readers and scene file access.
 * UsageError and Failure both write through Report and hand back an exit status, so a command can
 * return their result directly. LoadScene builds on LoadRecord: the bytes first, then the unpacked
 * state. LoadRecord and StoreRecord report their own failure, so a caller that gets false adds no
 * message and just chooses its status.
 */
#include "CommandSupport.h"

#include "PrintableText.h"

#include <charconv>
#include <cstddef>
#include <optional>

#include "storage/FileIo.h"
#include "storage/SceneFile.h"

namespace tgrv {

void Report(ToolIo& io, std::string_view line) { io.err << PrintableText(line) << "\n"; }

bool ReadCount(const std::string& text, std::int64_t& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The sign test is needed because from_chars would take "-0" as 0. The end test turns away
  // "12x", although 12 has by then been stored in value, so value counts only after true.
  return !text.empty() && text[0] != '-' && ec == std::errc() && ptr == text.data() + text.size();
}

// Leaves error untouched on success, so it must come in empty for the caller to test it
// afterwards.
std::string OutputOption(const CommandLine& line, const std::string& missing, std::string& error) {
  const auto shortOut = line.Value("-o"), longOut = line.Value("--output");
  if (shortOut && longOut) {
    error = "give the output file once (-o or --output)";
    return {};
  }
  if (!shortOut && !longOut) {
    error = "missing -o " + missing;
    return {};
  }
  return shortOut ? *shortOut : *longOut;
}

int UsageError(ToolIo& io, const std::string& command, const std::string& message) {
  Report(io, "tgrv " + command + ": " + message);
  Report(io, "Try 'tgrv " + command + " --help'.");
  return kExitUsage;
}

int Failure(ToolIo& io, const std::string& command, const std::string& message) {
  Report(io, "tgrv " + command + ": " + message);
  return kExitFailure;
}

namespace {

// The storage layer's message names the file; fall back to our own words if it is empty.
std::string Reason(const orb::IoResult& result, const std::string& path, const char* fallback) {
  return result.error.empty() ? path + ": " + fallback : result.error;
}

}  // namespace

bool LoadRecord(ToolIo& io, const std::string& command, const std::string& path, orb::SceneRecord& record) {
  std::optional<std::size_t> shortSize;
  const orb::IoResult result = orb::ReadSceneRecord(path, record, &shortSize);
  if (result.ok()) return true;
  if (shortSize) {
    Failure(io, command,
            path + ": " + std::to_string(*shortSize) + (*shortSize == 1 ? " byte" : " bytes") +
                ", a scene file has " + std::to_string(orb::SceneRecordSize));
  } else {
    Failure(io, command, Reason(result, path, "cannot be read"));
  }
  return false;
}

bool LoadScene(ToolIo& io, const std::string& command, const std::string& path, orb::Global& g) {
  orb::SceneRecord record;
  if (!LoadRecord(io, command, path, record)) return false;
  // g is replaced only after the record was read, so a failed load leaves it as it was.
  g = orb::OpenedSceneState();
  orb::UnpackScene(record, g);
  return true;
}

bool StoreRecord(ToolIo& io, const std::string& command, const std::string& path, const orb::SceneRecord& record) {
  const orb::IoResult result = orb::WriteFileAtomically(path, record.data(), record.size());
  if (result.ok()) return true;
  Failure(io, command, Reason(result, path, "cannot be written"));
  return false;
}

}  // namespace tgrv
