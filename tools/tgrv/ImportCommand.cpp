/*
 * Reads a scene text from a file or standard input, parses it whole and stores the resulting
 * record under the output name. ImportCommand runs these steps strictly in turn and ends at the
 * first that fails, so StoreRecord is reached only with a complete record in hand.
 */
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "SceneText.h"

namespace tgrv {

namespace {

constexpr char kHelp[] =
    "Usage: tgrv import TEXT OUT.tgrv\n"
    "\n"
    "Reads a scene text written by 'tgrv export' (CSV or JSON, told apart by its\n"
    "first character; exact or decimal numbers, as its first line or its\n"
    "\"numbers\" member says) and writes it as the scene file OUT.tgrv. TEXT '-'\n"
    "reads standard input. Texts of earlier exports, whose taon values are named\n"
    "X, Y, Z, U, V, W, are read too, and so are the window's labels u(x), u(y),\n"
    "u(z). A text that is not a whole, valid scene is refused with the line, the\n"
    "column and the reason, and nothing is written. The file is written through\n"
    "a temporary file and a rename, so an existing OUT.tgrv stays whole when\n"
    "anything fails.\n"
    "\n"
    "  --help  show this text\n";

// A scene text is about 13 KB; anything far beyond that is not one.
constexpr std::size_t kMaxTextSize = 16u << 20;

// The whole content of a text file, or the reason it cannot be read.
bool ReadText(const std::string& path, std::string& text, std::string& error) {
  // Standard input is the default source; a named file is opened in binary mode, so its bytes
  // arrive without line-end translation.
  std::istream* in = &std::cin;
  std::ifstream file;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file) {
      error = path + ": cannot be opened: " + std::strerror(errno);
      return false;
    }
    in = &file;
  }
  text.clear();
  char buffer[65536];
  while (*in) {
    // The last read usually comes up short and sets both the end and fail bits, which ends the
    // loop. Its bytes still count, so gcount is appended whatever the stream state.
    in->read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(in->gcount()));
    // Checked after each block, so an endless input stops at most 64 KB past the limit.
    if (text.size() > kMaxTextSize) {
      error = (path == "-" ? std::string("standard input") : path) + ": too large to be a scene text";
      return false;
    }
  }
  // Reaching the end also leaves the stream failed, so only bad() tells a real read error apart.
  if (in->bad()) {
    error = (path == "-" ? std::string("standard input") : path) + ": read failed";
    return false;
  }
  return true;
}

}  // namespace

int ImportCommand(const std::vector<std::string>& words, ToolIo& io) {
  CommandLine line("import", kHelp, 2, "expects a scene text and an output file");
  if (const auto status = line.Parse(words, io)) return *status;
  // The operands are indexed without a count check here, so this must stay after Parse has let the
  // command go on.
  const std::string& textPath = line.Operands()[0];
  const std::string& outPath = line.Operands()[1];

  std::string text, error;
  if (!ReadText(textPath, text, error)) return Failure(io, "import", error);
  const SceneTextParse scene = SceneFromText(text);
  if (!scene.record)
    return Failure(io, "import", (textPath == "-" ? std::string("standard input") : textPath) + ": " + scene.error);
  if (!StoreRecord(io, "import", outPath, *scene.record)) return kExitFailure;
  return kExitOk;
}

}  // namespace tgrv
