#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/FileIo.h"

namespace orb {

// The commentary file of a scene: the name less its last four characters
// (when it has that many), then ".txt".
std::string CommentFileName(const std::string& sceneFileName);

// The text held in commentary file content, its lines joined by '\n'
// (LF, CR and CR LF are all line ends).
std::string SplitCommentText(std::string_view content);

// The commentary file content of a text: its lines separated by CR LF, with
// no line end added after the last.
std::string CommentFileBytes(std::string_view text);

// The commentary text with its lines joined by '\n' (LF, CR and CR LF are
// all line ends); nothing when the file cannot be opened.
std::optional<std::string> ReadCommentFile(const std::string& path);

// Writes the text with its lines separated by CR LF and no final line end.
IoResult WriteCommentFile(const std::string& path, const std::string& text);

}  // namespace orb
