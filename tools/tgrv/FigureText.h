#pragma once

#include <string>
#include <string_view>

#include "diagnostics/SceneDiagnostics.h"
#include "model/Extended.h"

namespace tgrv {

// The texts of scene figures (src/diagnostics) in tgrv's data outputs.

// A figure as the decimal text of its 80 bits (DecimalValue.h).
std::string FigureText(orb::Extended value);

// The same as a JSON value: a number, or a string for inf, -inf and "0x...".
std::string FigureJson(orb::Extended value);

// "k-j", or empty when the scene has no two present taons.
std::string PairText(const orb::ClosestPair& pair);

// A CSV field: as it stands, or in double quotes with the quotes inside
// doubled when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view text);

// A JSON string literal of a UTF-8 text.
std::string JsonString(std::string_view text);

}  // namespace tgrv
