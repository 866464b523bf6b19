#pragma once

#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

#include "Commands.h"
#include "storage/FileIo.h"

namespace tgrv {

// Checks, before a command does any work, that it could write `path` (the
// storage layer's CheckWriteTarget). On refusal writes the reason and
// returns the exit status: kExitUsage for a device, FIFO or socket, which
// is never a file to write, kExitFailure otherwise (a missing folder, a
// folder in its place).
std::optional<int> CheckOutput(ToolIo& io, const std::string& command, const std::string& path);

// A text file a command writes as it goes, through the storage layer's
// atomic writer: the content goes to a temporary beside the target and
// takes its place at Commit, so the target is the whole old or the whole
// new file, however the command ends.
class OutputFile : private std::streambuf {
 public:
  OutputFile() : stream_(this) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Checks the target and makes the temporary; on refusal writes the reason
  // and returns the exit status, as CheckOutput.
  std::optional<int> Open(ToolIo& io, const std::string& command, const std::string& path);
  std::ostream& Stream() { return stream_; }
  // Puts the content in place of the target; false after writing the reason.
  bool Commit(ToolIo& io, const std::string& command);

 private:
  int_type overflow(int_type c) override;
  int sync() override;
  bool Drain();

  orb::AtomicFileWriter writer_;
  orb::IoResult failure_;
  std::ostream stream_;
  char buffer_[1 << 16];
};

}  // namespace tgrv
