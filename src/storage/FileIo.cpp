#include "storage/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "storage/FileDescriptor.h"
#include "storage/FileErrors.h"
#include "storage/TemporaryFile.h"
#include "storage/WriteTarget.h"

namespace orb {

namespace {

using detail::Failure;

// Writes all bytes, resuming after short writes and interruptions. Returns 0
// or the error. A write that stops at a file-size limit returns EFBIG here,
// provided SIGXFSZ is ignored.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;  // no progress and no reason: never loop forever
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// Makes the rename itself durable; a folder that cannot be synced is no
// reason to call the completed save a failure.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::int64_t ModifiedNs(const struct stat& status) {
  return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

IoResult CannotOpen(const std::string& path, int error) {
  IoResult result = Failure(IoResult::Kind::CannotOpen, "Cannot open", path, error);
  result.missing = detail::NamesNoFile(error);
  return result;
}

// Refuses what is no regular file for reading.
IoResult RegularFileOnly(const std::string& path, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return CannotOpen(path, EISDIR);
  if (!S_ISREG(status.st_mode))
    return Failure(IoResult::Kind::CannotOpen, "Cannot open", path, std::string_view("not a regular file"));
  return {};
}

}  // namespace

IoResult WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                             const WriteOptions& options) {
  detail::WriteTarget target;
  if (IoResult found = detail::FindWriteTarget(path, target); !found.ok()) return found;
  detail::RemoveAbandonedTemporaries(target.folder);

  detail::TemporaryFile temporary(target.folder);
  if (const int error = temporary.Create(options.temporary == TemporaryKind::UnnamedWherePossible); error != 0)
    return Failure(IoResult::Kind::IoError, "Cannot create", path, error);
  const int fd = temporary.Descriptor();
  // A file that is replaced keeps its permissions; a new one gets the
  // usual mode of a new file.
  int error = 0;
  if (target.replacedMode && ::fchmod(fd, *target.replacedMode) != 0) error = errno;
  if (error == 0) error = WriteAll(fd, static_cast<const std::uint8_t*>(data), size);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  struct stat written {};
  if (error == 0 && ::fstat(fd, &written) != 0) error = errno;
  if (error == 0) error = temporary.PutInPlaceOf(target.path);
  // A temporary that was not put in place is removed as `temporary` ends.
  if (error != 0) return Failure(IoResult::Kind::IoError, "Cannot write", path, error);
  SyncFolder(target.folder);
  if (options.written) *options.written = RegularFileIdentity(data, size, ModifiedNs(written));
  return {};
}

IoResult ReadFileBytes(const std::string& path, std::size_t limit, std::string& bytes) {
  if (detail::HoldsNul(path)) {
    IoResult result = Failure(IoResult::Kind::CannotOpen, "Cannot open", path, detail::NulInPathReason);
    result.missing = true;
    return result;
  }
  // Decided before the file is opened, so a device is never opened; the
  // check after the open covers a file replaced in between, and
  // O_NONBLOCK keeps a FIFO put there from blocking the open.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return CannotOpen(path, errno);
  if (IoResult regular = RegularFileOnly(path, status); !regular.ok()) return regular;
  detail::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return CannotOpen(path, errno);
  if (::fstat(file.get(), &status) != 0) return CannotOpen(path, errno);
  if (IoResult regular = RegularFileOnly(path, status); !regular.ok()) return regular;

  std::string content;
  char buffer[65536];
  while (content.size() < limit) {
    const std::size_t wanted = std::min(sizeof buffer, limit - content.size());
    const ssize_t got = ::read(file.get(), buffer, wanted);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failure(IoResult::Kind::IoError, "Cannot read", path, errno);
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  bytes = std::move(content);
  return {};
}

}  // namespace orb
