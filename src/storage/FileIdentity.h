#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orb {

// What a file is at one moment, enough to tell whether another program has
// changed it since: whether it exists, its size, its modification time and
// a hash of its content. Symbolic links are followed.
struct FileIdentity {
  enum class State {
    // No file bears the name.
    Missing,
    // A regular file, read whole for the hash.
    Regular,
    // Something bears the name but cannot be read as a regular file (a
    // folder, a device, a file without read permission, a failing read).
    Unreadable,
  };
  State state = State::Missing;
  std::uint64_t size = 0;
  // Nanoseconds since the epoch.
  std::int64_t modifiedNs = 0;
  // FNV-1a over the content; 0 unless Regular.
  std::uint64_t contentHash = 0;

  bool operator==(const FileIdentity&) const = default;
};

// What the file at path is now (its whole content is read for the hash).
FileIdentity IdentifyFile(const std::string& path);

// The identity of a regular file that holds these bytes and was last
// modified at `modifiedNs`: what a write leaves.
FileIdentity RegularFileIdentity(const void* data, std::size_t size, std::int64_t modifiedNs);

// True when the identified file is a regular file of exactly these bytes
// (same size, same hash).
bool IdentifiesContent(const FileIdentity& identity, const void* data, std::size_t size);

}  // namespace orb
