#pragma once

#include <cstddef>
#include <string>

#include "storage/FileIdentity.h"

namespace orb {

// The outcome of a file operation; on failure `error` says what and why,
// naming the file and the system's reason.
struct IoResult {
  enum class Kind { Ok, CannotOpen, IoError };
  Kind kind = Kind::Ok;
  std::string error;
  // CannotOpen because no file bears the name (it, or a folder on its way,
  // does not exist): a write there destroys nothing.
  bool missing = false;
  bool ok() const { return kind == Kind::Ok; }
};

// How WriteFileAtomically makes its temporary file.
enum class TemporaryKind {
  // Unnamed (O_TMPFILE) where the file system supports it, named elsewhere.
  UnnamedWherePossible,
  // Named from the start, as on file systems without unnamed temporaries.
  Named,
};

// What a write may be asked for besides the bytes.
struct WriteOptions {
  TemporaryKind temporary = TemporaryKind::UnnamedWherePossible;
  // When set, receives the identity of the file as written.
  FileIdentity* written = nullptr;
};

// Writes the bytes as the whole file at path, so that the file is always the
// whole old or the whole new one: through a temporary beside it, synced and
// renamed over it. Only a regular file is replaced, or a missing name in an
// existing folder created; a symbolic link is followed (the link stays).
// Anything else (a device, FIFO, socket or folder, a loop of links, a
// missing folder) is refused before anything is opened, and nothing on disk
// changes. A replaced file keeps its permissions. Temporaries that killed
// saves left in the folder are removed.
IoResult WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                             const WriteOptions& options = {});

// Reads at most limit bytes from the start of the regular file at path into
// bytes. CannotOpen when it cannot be opened or is no regular file (a folder,
// a device; decided before it is opened), IoError when reading fails; bytes
// is filled only on success.
IoResult ReadFileBytes(const std::string& path, std::size_t limit, std::string& bytes);

}  // namespace orb
