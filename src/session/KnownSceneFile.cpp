/*
 * Remembers one file's path and identity, and compares them with the disk before a save.
 */
#include "session/KnownSceneFile.h"

namespace orb {

void KnownSceneFile::NoteRead(const std::string& path, const FileIdentity& seen, bool readFailed) {
  path_ = path;
  seen_ = seen;
  readFailed_ = readFailed;
}

void KnownSceneFile::NoteWritten(const std::string& path, const FileIdentity& written) {
  NoteRead(path, written, false);
}

void KnownSceneFile::Forget() {
  path_.clear();
  seen_.reset();
  readFailed_ = false;
}

SaveCheck KnownSceneFile::CheckBeforeWriting(const std::string& path) const {
  // Paths are compared as text, so another spelling counts as unknown.
  if (!seen_ || path != path_) return SaveCheck::Clear;
  const FileIdentity now = IdentifyFile(path);
  // A file that is gone loses nothing by being written again.
  if (now.state == FileIdentity::State::Missing) return SaveCheck::Clear;
  // Tested before the identities, so an unreadable file is reported even when unchanged;
  // NoteWritten clears the flag.
  if (readFailed_) return SaveCheck::Unreadable;
  return now == *seen_ ? SaveCheck::Clear : SaveCheck::ChangedElsewhere;
}

}  // namespace orb
