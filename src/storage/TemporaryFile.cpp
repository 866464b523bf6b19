#include "storage/TemporaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace orb::detail {

namespace {

constexpr std::string_view TemporaryPrefix = ".orbilume-";
constexpr std::string_view TemporarySuffix = ".tmp";
// Attempts at a fresh name before giving up; a clash of 64 random bits is
// already unheard of.
constexpr int NameAttempts = 100;

// A name no other temporary bears: the process and 64 random bits.
std::string UniqueName() {
  std::uint64_t bits = 0;
  // Early in a boot the random source may not be ready; the clock is
  // enough then, next to the process number.
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits))
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  char name[80];
  std::snprintf(name, sizeof name, "%.*s%ld-%016llx%.*s", static_cast<int>(TemporaryPrefix.size()),
                TemporaryPrefix.data(), static_cast<long>(::getpid()), static_cast<unsigned long long>(bits),
                static_cast<int>(TemporarySuffix.size()), TemporarySuffix.data());
  return name;
}

bool IsTemporaryName(std::string_view name) {
  return name.size() > TemporaryPrefix.size() + TemporarySuffix.size() && name.starts_with(TemporaryPrefix) &&
         name.ends_with(TemporarySuffix);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Takes the lock of a temporary without waiting. False when another
// descriptor holds it; a file system without locks counts as locked by
// nobody for the writer (it goes on) and as held for the clean-up (it
// removes nothing), so a live save is never robbed of its temporary.
enum class Lock { Taken, HeldElsewhere, Unsupported };
Lock TryLock(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
  return errno == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Unsupported;
}

void RemoveIfAbandoned(const std::string& path) {
  // Only a regular file is opened, never a FIFO or a device of that name.
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  FileDescriptor file(::open(path.c_str(), O_RDONLY | flags));
  // A temporary made with the permissions of a write-only file.
  if (file.get() < 0) file.Reset(::open(path.c_str(), O_WRONLY | flags));
  struct stat opened {};
  if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !SameFile(opened, named)) return;
  if (TryLock(file.get()) != Lock::Taken) return;  // its writer lives
  // With the lock ours, its writer (were one just starting) makes another.
  if (::lstat(path.c_str(), &named) == 0 && SameFile(opened, named)) ::unlink(path.c_str());
}

}  // namespace

TemporaryFile::~TemporaryFile() {
  if (!name_.empty()) ::unlink(name_.c_str());
}

int TemporaryFile::Create(bool unnamedWherePossible) {
  if (unnamedWherePossible && CreateUnnamed() == 0) return 0;
  return CreateNamed();
}

int TemporaryFile::CreateUnnamed() {
  const int fd = ::open(folder_.empty() ? "." : folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  file_.Reset(fd);
  lock_.Reset(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (lock_.get() < 0) {
    const int error = errno;
    file_.Reset(-1);
    return error;
  }
  // Locked before it has a name: no clean-up ever takes it for abandoned.
  TryLock(lock_.get());
  unnamed_ = true;
  return 0;
}

int TemporaryFile::CreateNamed() {
  for (int attempt = 0; attempt < NameAttempts; ++attempt) {
    const std::string name = folder_ + UniqueName();
    FileDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    FileDescriptor lock(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    if (lock.get() < 0) {
      const int error = errno;
      ::unlink(name.c_str());
      return error;
    }
    // Between the creation and the lock another save's clean-up may have
    // taken the file for abandoned; it then removes it, and a new one is made.
    if (TryLock(lock.get()) == Lock::HeldElsewhere) continue;
    struct stat opened {}, named {};
    if (::fstat(file.get(), &opened) != 0 || ::lstat(name.c_str(), &named) != 0 || !SameFile(opened, named)) continue;
    name_ = name;
    file_.Reset(file.Release());
    lock_.Reset(lock.Release());
    unnamed_ = false;
    return 0;
  }
  return EEXIST;
}

int TemporaryFile::LinkIn() {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", lock_.get());
  for (int attempt = 0; attempt < NameAttempts; ++attempt) {
    const std::string name = folder_ + UniqueName();
    if (::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      name_ = name;
      return 0;
    }
    const int error = errno;
    if (error == EEXIST) continue;
    // Without /proc the descriptor is linked itself, which needs the right
    // to search any folder (the superuser has it).
    if (::linkat(lock_.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
      name_ = name;
      return 0;
    }
    if (errno == EEXIST) continue;
    return error;
  }
  return EEXIST;
}

int TemporaryFile::PutInPlaceOf(const std::string& target) {
  if (const int error = file_.Close(); error != 0) return error;
  if (unnamed_) {
    if (const int error = LinkIn(); error != 0) return error;
  }
  if (::rename(name_.c_str(), target.c_str()) != 0) return errno;
  name_.clear();
  lock_.Close();
  return 0;
}

void RemoveAbandonedTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsTemporaryName(entry->d_name)) candidates.push_back(folder + entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& path : candidates) RemoveIfAbandoned(path);
}

}  // namespace orb::detail
