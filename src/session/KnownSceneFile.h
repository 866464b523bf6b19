#pragma once

#include <optional>
#include <string>

#include "storage/FileIdentity.h"

namespace orb {

// What Save must ask before it writes over the scene file.
enum class SaveCheck {
  // Nothing: the file is as this session last read or wrote it, it is
  // missing, or the session never read or wrote it.
  Clear,
  // The file exists, but its scene could not be read when it was opened:
  // writing would destroy what might still be recovered.
  Unreadable,
  // Another program changed the file since this session read or wrote it.
  ChangedElsewhere,
};

// What a session saw of the scene file it last read or wrote, so that Save
// does not write over a file it could not read, or one that another program
// changed meanwhile, without asking.
class KnownSceneFile {
 public:
  // The file at `path` was read; `seen` is what it was just before.
  // `readFailed`: it exists, but its scene could not be read.
  void NoteRead(const std::string& path, const FileIdentity& seen, bool readFailed);
  // The file at `path` is what this session just wrote.
  void NoteWritten(const std::string& path, const FileIdentity& written);
  // Nothing is known any more (no scene file is in use).
  void Forget();

  // What to ask before writing over the file at `path` as it is now.
  SaveCheck CheckBeforeWriting(const std::string& path) const;

 private:
  std::string path_;
  std::optional<FileIdentity> seen_;
  bool readFailed_ = false;
};

}  // namespace orb
