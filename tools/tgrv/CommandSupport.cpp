#include "CommandSupport.h"

#include "storage/SceneFile.h"

namespace tgrv {

int UsageError(ToolIo& io, const std::string& command, const std::string& message) {
  io.err << "tgrv " << command << ": " << message << "\n"
         << "Try 'tgrv " << command << " --help'.\n";
  return kExitUsage;
}

int Failure(ToolIo& io, const std::string& command, const std::string& message) {
  io.err << "tgrv " << command << ": " << message << "\n";
  return kExitFailure;
}

namespace {

// The storage layer's message names the file; fall back to our own words if it is empty.
std::string Reason(const orb::IoResult& result, const std::string& path, const char* fallback) {
  return result.error.empty() ? path + ": " + fallback : result.error;
}

}  // namespace

bool LoadRecord(ToolIo& io, const std::string& command, const std::string& path, orb::SceneRecord& record) {
  const orb::IoResult result = orb::ReadSceneRecord(path, record);
  if (result.ok()) return true;
  Failure(io, command,
          Reason(result, path,
                 result.kind == orb::IoResult::Kind::CannotOpen ? "cannot be opened" : "is not a whole scene file"));
  return false;
}

bool StoreRecord(ToolIo& io, const std::string& command, const std::string& path, const orb::SceneRecord& record) {
  const orb::IoResult result = orb::WriteFileAtomically(path, record.data(), record.size());
  if (result.ok()) return true;
  Failure(io, command, Reason(result, path, "cannot be written"));
  return false;
}

}  // namespace tgrv
