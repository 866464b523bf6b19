/*
 * Moves a scene between the program state and its fixed-size record on disk, with the record as
 * the middle step in both directions.
 */
#include "storage/SceneFile.h"

#include <cstdint>
#include <span>

namespace orb {

IoResult WriteSceneFile(const std::string& path, const Global& g, FileIdentity* written) {
  const SceneRecord record = PackScene(g);
  return WriteFileAtomically(path, record.data(), record.size(), {.written = written});
}

IoResult ReadSceneRecord(const std::string& path, SceneRecord& record, std::optional<std::size_t>* shortSize) {
  std::string bytes;
  // Reading stops at 3824 bytes, so anything after the first record is ignored and a smaller count
  // means a short file.
  if (IoResult result = ReadFileBytes(path, SceneRecordSize, bytes); !result.ok()) return result;
  const auto read = RecordFromBytes(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!read) {
    // Stays untouched when opening or reading fails.
    if (shortSize) *shortSize = bytes.size();
    return {IoResult::Kind::IoError, "Read beyond end of file '" + path + "'"};
  }
  record = *read;
  return {};
}

IoResult ReadSceneFile(const std::string& path, Global& g) {
  SceneRecord record;
  if (IoResult result = ReadSceneRecord(path, record); !result.ok()) return result;
  UnpackScene(record, g);
  return {};
}

}  // namespace orb
