#pragma once

#include <string>
#include <string_view>

#include "model/Global.h"
#include "storage/FileIo.h"

namespace orb {

// The start entry held in start file content: the bytes up to the first LF
// or CR LF, or all of them when there is no line end.
std::string ParseStartFileText(std::string_view content);

// Reads the first line of the start file (up to LF, CR LF or the end) into
// StartEntry. CannotOpen when the file cannot be opened (`missing` when
// there is none), IoError when the read fails; StartEntry stays then.
IoResult ReadStartFile(const std::string& startPath, Global& g);

// StartEntry := SceneFileName, then writes it as the whole start file,
// without a line end (atomically).
IoResult WriteStartFile(const std::string& startPath, Global& g);

// Creates the start file empty.
IoResult CreateStartFile(const std::string& startPath);

}  // namespace orb
