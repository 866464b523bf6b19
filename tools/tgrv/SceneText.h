#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "NumberForm.h"
#include "storage/SceneRecord.h"

namespace tgrv {

// The two text forms of a whole scene record. Both hold the time step, the
// fifteen parameters and all 60 slots (presence byte and six values), every
// number in the chosen NumberForm, and the padding bytes when they are not
// zero, so a record goes to text and back byte for byte.
enum class TextFormat { Csv, Json };

std::string SceneToCsv(const orb::SceneRecord& record, NumberForm form = NumberForm::Exact);
std::string SceneToJson(const orb::SceneRecord& record, NumberForm form = NumberForm::Exact);

// The slots alone as one plain table for numeric tools: the header
// taon,present,x,y,z,u,v,w and a row per slot, numbers in decimal. It
// leaves out the time step, the parameters and the padding, so it is no
// form 'tgrv import' reads.
std::string SceneToTable(const orb::SceneRecord& record);

// A record read from text in either number form (the text says which), or
// where and why the text is not a whole, valid scene ("line 12, column 4: ...").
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
