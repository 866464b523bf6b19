#pragma once

#include <cerrno>
#include <string>
#include <string_view>

#include "storage/FileIo.h"

// The words of the file routines' failures, shared by the reads and the writes.
namespace orb::detail {

// The reason given for a path that holds a NUL byte: the system would take
// only the part before it, another file's name.
inline constexpr std::string_view NulInPathReason = "the path holds a NUL byte";

// True when the path holds a NUL byte and so names no file.
inline bool HoldsNul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

// A failure "<what> '<path>': <reason>"; a NUL byte in the path shows as \0.
IoResult Failure(IoResult::Kind kind, const std::string& what, const std::string& path, std::string_view reason);

// The same with the system's text for `error` (an errno value) as the reason.
IoResult Failure(IoResult::Kind kind, const std::string& what, const std::string& path, int error);

// True for the errno values that say no file bears the name: the name or a
// folder on its way does not exist, or a part of the way is no folder.
constexpr bool NamesNoFile(int error) { return error == ENOENT || error == ENOTDIR; }

}  // namespace orb::detail
