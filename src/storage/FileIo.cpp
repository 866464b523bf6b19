#include "storage/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <utility>

#include "storage/FileDescriptor.h"
#include "storage/FileErrors.h"
#include "storage/TemporaryFile.h"
#include "storage/WriteTarget.h"

namespace orb {

namespace {

using detail::Failure;

// Writes all bytes, at the descriptor's position or, when `at` is 0 or more,
// at that offset (leaving the position alone), resuming after short writes
// and interruptions. Returns 0 or the error. A write that stops at a
// file-size limit returns EFBIG here, provided SIGXFSZ is ignored.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t at = -1) {
  while (size > 0) {
    const ssize_t written = at < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, at);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;  // no progress and no reason: never loop forever
    data += written;
    size -= static_cast<std::size_t>(written);
    if (at >= 0) at += written;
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

IoResult CheckWriteTarget(const std::string& path) {
  detail::WriteTarget target;
  return detail::FindWriteTarget(path, target);
}

AtomicFileWriter::AtomicFileWriter() = default;
AtomicFileWriter::~AtomicFileWriter() = default;  // an uncommitted temporary goes with it

IoResult AtomicFileWriter::Failed(int error) {
  failure_ = Failure(IoResult::Kind::IoError, "Cannot write", path_, error);
  temporary_.reset();
  return failure_;
}

IoResult AtomicFileWriter::Open(const std::string& path, TemporaryKind temporary) {
  path_ = path;
  detail::WriteTarget target;
  if (IoResult found = detail::FindWriteTarget(path, target); !found.ok()) return failure_ = found;
  target_ = target.path;
  folder_ = target.folder;
  detail::RemoveAbandonedTemporaries(folder_);
  temporary_ = std::make_unique<detail::TemporaryFile>(folder_);
  if (const int error = temporary_->Create(temporary == TemporaryKind::UnnamedWherePossible); error != 0) {
    temporary_.reset();
    return failure_ = Failure(IoResult::Kind::IoError, "Cannot create", path, error);
  }
  // A file that is replaced keeps its permissions; a new one gets the
  // usual mode of a new file.
  if (target.replacedMode && ::fchmod(temporary_->Descriptor(), *target.replacedMode) != 0) return Failed(errno);
  return {};
}

IoResult AtomicFileWriter::Append(const void* data, std::size_t size) {
  if (!failure_.ok()) return failure_;
  if (!temporary_) return Failed(EBADF);
  if (const int error = WriteAll(temporary_->Descriptor(), static_cast<const std::uint8_t*>(data), size); error != 0)
    return Failed(error);
  return {};
}

IoResult AtomicFileWriter::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  if (!failure_.ok()) return failure_;
  if (!temporary_) return Failed(EBADF);
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max() - static_cast<off_t>(size)))
    return Failed(EFBIG);
  if (const int error = WriteAll(temporary_->Descriptor(), static_cast<const std::uint8_t*>(data), size,
                                 static_cast<off_t>(offset));
      error != 0)
    return Failed(error);
  return {};
}

IoResult AtomicFileWriter::Commit(std::int64_t* modifiedNs) {
  if (!failure_.ok()) return failure_;
  if (!temporary_) return Failed(EBADF);
  const int fd = temporary_->Descriptor();
  if (::fsync(fd) != 0) return Failed(errno);
  struct stat written {};
  if (::fstat(fd, &written) != 0) return Failed(errno);
  if (const int error = temporary_->PutInPlaceOf(target_); error != 0) return Failed(error);
  temporary_.reset();
  SyncFolder(folder_);
  if (modifiedNs) *modifiedNs = ModifiedNs(written);
  return {};
}

IoResult WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                             const WriteOptions& options) {
  AtomicFileWriter writer;
  std::int64_t modified = 0;
  if (IoResult result = writer.Open(path, options.temporary); !result.ok()) return result;
  if (IoResult result = writer.Append(data, size); !result.ok()) return result;
  if (IoResult result = writer.Commit(&modified); !result.ok()) return result;
  if (options.written) *options.written = RegularFileIdentity(data, size, modified);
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
