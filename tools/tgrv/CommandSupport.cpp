#include "CommandSupport.h"

#include "PrintableText.h"

#include <charconv>
#include <cstdint>
#include <span>

#include "storage/FileIo.h"

namespace tgrv {

void Report(ToolIo& io, std::string_view line) { io.err << PrintableText(line) << "\n"; }

bool ReadCount(const std::string& text, std::int64_t& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && text[0] != '-' && ec == std::errc() && ptr == text.data() + text.size();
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
  std::string bytes;
  const orb::IoResult result = orb::ReadFileBytes(path, orb::SceneRecordSize, bytes);
  if (!result.ok()) {
    Failure(io, command, Reason(result, path, "cannot be read"));
    return false;
  }
  const auto read = orb::RecordFromBytes(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!read) {
    Failure(io, command,
            path + ": " + std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes") +
                ", a scene file has " + std::to_string(orb::SceneRecordSize));
    return false;
  }
  record = *read;
  return true;
}

bool LoadScene(ToolIo& io, const std::string& command, const std::string& path, orb::Global& g) {
  orb::SceneRecord record;
  if (!LoadRecord(io, command, path, record)) return false;
  g = orb::Global{};
  orb::ApplyStartDefaults(g);
  g.SpiralMode = 0;
  orb::ApplyFinalDefaults(g);
  g.Stopped = 1;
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
