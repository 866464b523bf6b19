#pragma once

#include <cstddef>
#include <string>

namespace orb {

// The outcome of a file operation; on failure `error` says what and why,
// naming the file and the system's reason.
struct IoResult {
  enum class Kind { Ok, CannotOpen, IoError };
  Kind kind = Kind::Ok;
  std::string error;
  bool ok() const { return kind == Kind::Ok; }
};

// Writes the bytes to path through a temporary file beside it and a rename,
// so the old file stays whole when anything fails.
IoResult WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

// Reads at most limit bytes from the start of the regular file at path into
// bytes. CannotOpen when it cannot be opened or is no regular file (a folder,
// a device), IoError when reading fails; bytes is filled only on success.
IoResult ReadFileBytes(const std::string& path, std::size_t limit, std::string& bytes);

}  // namespace orb
