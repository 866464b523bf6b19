#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "model/Global.h"
#include "storage/FileIo.h"
#include "storage/SceneRecord.h"

namespace orb {

// Packs the state and writes it as the scene file at path (see
// WriteFileAtomically for what is refused); `written`, when given, receives
// the identity of the file as written.
IoResult WriteSceneFile(const std::string& path, const Global& g, FileIdentity* written = nullptr);

// Reads the first record of the file at path (opened read-only). A file that
// cannot be opened gives CannotOpen (`missing` when there is none), a short
// one IoError, and then `shortSize`, when given, receives how many bytes it
// held; the record is filled only on success.
IoResult ReadSceneRecord(const std::string& path, SceneRecord& record,
                         std::optional<std::size_t>* shortSize = nullptr);

// ReadSceneRecord, then UnpackScene on success; on failure the state is unchanged.
IoResult ReadSceneFile(const std::string& path, Global& g);

}  // namespace orb
