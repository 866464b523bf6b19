/*
 * Takes a fingerprint of a file, or of bytes in memory, so that two states can be compared with
 * ==. Both routes run the content through the same hash and count its bytes, so a file read from
 * disk and a buffer with equal content and time give equal identities. A path goes through a check
 * by name, an open, a second check on the descriptor and then the read.
 */
#include "storage/FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "storage/FileDescriptor.h"
#include "storage/FileErrors.h"

namespace orb {

namespace {

constexpr std::uint64_t FnvOffsetBasis = 0xcbf29ce484222325ull;
constexpr std::uint64_t FnvPrime = 0x100000001b3ull;

// Continues from the hash passed in, so hashing a file in chunks gives the same result as hashing
// it in one pass; zero bytes return it unchanged.
std::uint64_t HashOn(std::uint64_t hash, const unsigned char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * FnvPrime;
  return hash;
}

std::int64_t ModifiedNs(const struct stat& status) {
  return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

}  // namespace

FileIdentity IdentifyFile(const std::string& path) {
  FileIdentity identity;
  if (detail::HoldsNul(path)) return identity;
  // Decided before anything is opened: a FIFO is never opened, a device
  // never read.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    // ENOENT and ENOTDIR keep the default Missing; another error, such as EACCES, means something
    // may be there.
    if (!detail::NamesNoFile(errno)) identity.state = FileIdentity::State::Unreadable;
    return identity;
  }
  // Set ahead of the checks, so each early return below reports Unreadable with the size and time
  // from stat.
  identity.state = FileIdentity::State::Unreadable;
  identity.size = static_cast<std::uint64_t>(status.st_size);
  identity.modifiedNs = ModifiedNs(status);
  if (!S_ISREG(status.st_mode)) return identity;

  detail::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return identity;
  std::uint64_t hash = FnvOffsetBasis;
  // Counted from the bytes read, not taken from st_size, so that size and hash describe the same
  // bytes even if the file grows meanwhile.
  std::uint64_t size = 0;
  unsigned char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return identity;
    if (got == 0) break;
    hash = HashOn(hash, buffer, static_cast<std::size_t>(got));
    size += static_cast<std::uint64_t>(got);
  }
  identity.state = FileIdentity::State::Regular;
  identity.size = size;
  identity.modifiedNs = ModifiedNs(status);
  identity.contentHash = hash;
  return identity;
}

FileIdentity RegularFileIdentity(const void* data, std::size_t size, std::int64_t modifiedNs) {
  FileIdentity identity;
  identity.state = FileIdentity::State::Regular;
  identity.size = size;
  identity.modifiedNs = modifiedNs;
  identity.contentHash = HashOn(FnvOffsetBasis, static_cast<const unsigned char*>(data), size);
  return identity;
}

bool IdentifiesContent(const FileIdentity& identity, const void* data, std::size_t size) {
  // Borrowing the identity's own time makes the comparison ignore it; a Missing or Unreadable
  // identity fails on the state.
  const FileIdentity content = RegularFileIdentity(data, size, identity.modifiedNs);
  return identity == content;
}

}  // namespace orb
