#include "storage/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace orb {

namespace {

IoResult Failure(IoResult::Kind kind, const std::string& what, const std::string& path, const std::string& reason) {
  return {kind, what + " '" + path + "': " + reason};
}

IoResult Failure(IoResult::Kind kind, const std::string& what, const std::string& path, int error) {
  return Failure(kind, what, path, std::string(std::strerror(error)));
}

// Closes a descriptor when it goes out of scope unless released.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the error of close (0 when it succeeded).
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    // On Linux the descriptor is released even when close reports EINTR.
    if (::close(fd) != 0 && errno != EINTR) return errno;
    return 0;
  }

 private:
  int fd_;
};

// The folder part of path with its trailing slash, or "" for the working folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Creates a new file with a name of its own in folder; mode 0666 less the
// umask, as any new file. Returns the descriptor or -1 with errno set.
int CreateUniqueFile(const std::string& folder, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    char unique[80];
    std::snprintf(unique, sizeof unique, ".orbilume-%ld-%u-%llx.tmp", static_cast<long>(::getpid()),
                  counter.fetch_add(1), ticks & 0xFFFFFFFFull);
    name = folder + unique;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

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

// The file a save really replaces: a symbolic link is followed, so the link
// stays and its target gets the new content.
std::string ResolveLinks(const std::string& path) {
  std::string target = path;
  for (int depth = 0; depth < 40; ++depth) {
    char buffer[4096];
    const ssize_t length = ::readlink(target.c_str(), buffer, sizeof buffer);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer) return target;
    const std::string link(buffer, static_cast<std::size_t>(length));
    target = link.front() == '/' ? link : FolderOf(target) + link;
  }
  return target;
}

}  // namespace

IoResult WriteFileAtomically(const std::string& requestedPath, const void* data, std::size_t size) {
  const std::string path = ResolveLinks(requestedPath);
  const std::string folder = FolderOf(path);
  std::string temporary;
  FileDescriptor file(CreateUniqueFile(folder, temporary));
  if (file.get() < 0) return Failure(IoResult::Kind::IoError, "Cannot create", requestedPath, errno);

  // A file that is replaced keeps its permissions; a new one gets the
  // usual mode of a new file.
  int error = 0;
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(file.get(), old.st_mode & 07777) != 0)
    error = errno;

  if (error == 0) error = WriteAll(file.get(), static_cast<const std::uint8_t*>(data), size);
  if (error == 0 && ::fsync(file.get()) != 0) error = errno;
  const int closeError = file.Close();
  if (error == 0) error = closeError;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return Failure(IoResult::Kind::IoError, "Cannot write", requestedPath, error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    ::unlink(temporary.c_str());
    return Failure(IoResult::Kind::IoError, "Cannot write", requestedPath, error);
  }
  SyncFolder(folder);
  return {};
}

IoResult ReadFileBytes(const std::string& path, std::size_t limit, std::string& bytes) {
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused just below.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return Failure(IoResult::Kind::CannotOpen, "Cannot open", path, errno);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return Failure(IoResult::Kind::CannotOpen, "Cannot open", path, errno);
  if (S_ISDIR(status.st_mode)) return Failure(IoResult::Kind::CannotOpen, "Cannot open", path, EISDIR);
  if (!S_ISREG(status.st_mode))
    return Failure(IoResult::Kind::CannotOpen, "Cannot open", path, std::string("not a regular file"));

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
