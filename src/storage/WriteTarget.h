#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "storage/FileIo.h"

namespace orb::detail {

// The file a write replaces or creates.
struct WriteTarget {
  // The requested path with its symbolic links followed: the link stays
  // and the file it leads to gets the new content.
  std::string path;
  // The folder of `path` with its trailing slash, "" for the working folder.
  std::string folder;
  // The permission bits of the regular file that is replaced; none when
  // the file is created.
  std::optional<mode_t> replacedMode;
};

// Finds what a write to `requested` would replace, from lstat and stat
// alone, so that nothing is opened: a regular file, or a missing name in an
// existing folder, reached directly or through symbolic links. Anything else
// (a device, FIFO, socket or folder, a loop of links, a missing folder, a
// path with a NUL byte) is refused with the path and the reason (IoError;
// `special` for a device, FIFO or socket).
IoResult FindWriteTarget(const std::string& requested, WriteTarget& target);

// The folder part of path with its trailing slash, or "" for the working folder.
std::string FolderOf(const std::string& path);

}  // namespace orb::detail
