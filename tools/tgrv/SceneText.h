#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/SceneRecord.h"

namespace tgrv {

// The two text forms of a whole scene record. Both hold the time step, the
// fifteen parameters and all 60 slots (presence byte and six values), every
// number as its exact 20-hex-digit text, so a record goes to text and back
// bit for bit. The padding bytes carry no data and are not kept.
enum class TextFormat { Csv, Json };

std::string SceneToCsv(const orb::SceneRecord& record);
std::string SceneToJson(const orb::SceneRecord& record);

// A record read from text, or where and why the text is not a whole, valid
// scene ("line 12, column 4: ...").
struct SceneTextParse {
  std::optional<orb::SceneRecord> record;
  std::string error;
};

SceneTextParse SceneFromCsv(std::string_view text);
SceneTextParse SceneFromJson(std::string_view text);

// JSON when the first character other than white space (after an optional
// UTF-8 byte order mark) is '{', CSV otherwise.
TextFormat DetectTextFormat(std::string_view text);

// Reads either form, as DetectTextFormat decides.
SceneTextParse SceneFromText(std::string_view text);

}  // namespace tgrv
