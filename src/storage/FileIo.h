#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
  // A write refused because the target is a device, FIFO or socket: no
  // file the program could ever replace.
  bool special = false;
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

// What WriteFileAtomically would refuse at path, decided from lstat and stat
// alone (nothing is opened or made): a command checks its every target this
// way before it starts work whose result it could not keep.
IoResult CheckWriteTarget(const std::string& path);

namespace detail {
class TemporaryFile;
}

// The same write in pieces, for content made as it goes (a long recording):
// Open checks the target as WriteFileAtomically does and makes the
// temporary beside it, Append adds bytes to it, Commit syncs it and renames
// it over the target. Until Commit, and forever when it is never called
// (a failure, a killed process), the target stays the whole old file.
class AtomicFileWriter {
 public:
  AtomicFileWriter();
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  IoResult Open(const std::string& path, TemporaryKind temporary = TemporaryKind::UnnamedWherePossible);
  // After a failure, every later Append, WriteAt and the Commit return it again.
  IoResult Append(const void* data, std::size_t size);
  // Writes bytes at an offset of the temporary, for content whose start is
  // filled in afterwards (a movie's index); it does not move where Append
  // writes, so a writer uses one or the other.
  IoResult WriteAt(std::uint64_t offset, const void* data, std::size_t size);
  // `modifiedNs`, when given, receives the written file's modification time.
  IoResult Commit(std::int64_t* modifiedNs = nullptr);

 private:
  IoResult Failed(int error);

  std::string path_;
  std::string folder_;
  std::string target_;
  std::unique_ptr<detail::TemporaryFile> temporary_;
  IoResult failure_;
};

// Reads at most limit bytes from the start of the regular file at path into
// bytes. CannotOpen when it cannot be opened or is no regular file (a folder,
// a device; decided before it is opened), IoError when reading fails; bytes
// is filled only on success.
IoResult ReadFileBytes(const std::string& path, std::size_t limit, std::string& bytes);

}  // namespace orb
