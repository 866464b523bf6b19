#pragma once

#include <unistd.h>

#include <cerrno>

namespace orb::detail {

// Closes a descriptor when it goes out of scope unless closed before.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The descriptor, or -1 when there is none.
  int get() const { return fd_; }
  // Takes `fd` in place of the descriptor held now, which is closed.
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Gives up the descriptor without closing it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now and reports the error of close (0 when it succeeded).
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    if (fd < 0) return 0;
    // On Linux the descriptor is released even when close reports EINTR.
    if (::close(fd) != 0 && errno != EINTR) return errno;
    return 0;
  }

 private:
  int fd_;
};

}  // namespace orb::detail
