#pragma once

#include <string>

#include "storage/FileDescriptor.h"

namespace orb::detail {

// The new content of a file while it is written: a file beside the target
// that takes the target's place at the end by a rename, so the target is
// always the whole old or the whole new file.
//
// Where the file system allows, it is an unnamed file (O_TMPFILE) that gets
// a name only just before the rename, so a killed save leaves nothing
// behind; elsewhere it is a named file from the start. Named temporaries
// are ".orbilume-<pid>-<random>.tmp" and locked (flock) for as long as their
// writer lives: RemoveAbandonedTemporaries removes those no process holds,
// so what a killed save left is gone at the next save into that folder.
class TemporaryFile {
 public:
  // Nothing is made yet; `folder` is the target's, with its trailing slash
  // ("" for the working folder).
  explicit TemporaryFile(std::string folder) : folder_(std::move(folder)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  // Removes a named temporary that was not put in place.
  ~TemporaryFile();

  // Makes the file, mode 0666 less the umask as any new file: unnamed when
  // `unnamedWherePossible` and the file system supports it, named
  // otherwise. 0 or the errno value of the failure.
  int Create(bool unnamedWherePossible);
  // True when Create made an unnamed file.
  bool Unnamed() const { return unnamed_; }
  // The descriptor to write to.
  int Descriptor() const { return file_.get(); }

  // Closes the written file (its error reported), names it if it is
  // unnamed, and renames it over `target`. 0 or the errno value.
  int PutInPlaceOf(const std::string& target);

 private:
  int CreateUnnamed();
  int CreateNamed();
  // Gives an unnamed file its name in the folder.
  int LinkIn();

  std::string folder_;
  std::string name_;  // the temporary's path while it has one
  FileDescriptor file_;
  // A second descriptor of the same open file: it holds the lock until the
  // rename is done, after the written descriptor was closed and checked.
  FileDescriptor lock_;
  bool unnamed_ = false;
};

// Removes the named temporaries in `folder` whose writers are gone (no
// process holds their lock). Only regular files of the temporaries' name
// pattern are touched; nothing else is ever opened.
void RemoveAbandonedTemporaries(const std::string& folder);

}  // namespace orb::detail
