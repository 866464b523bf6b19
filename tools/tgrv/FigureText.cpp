/*
 * Prepares scene figures and strings for CSV and JSON output. Figures are first encoded to their
 * 80-bit pattern, so that they are written by the same functions as stored numbers.
 */
#include "FigureText.h"

#include <cstdio>

#include "NumberForm.h"
#include "storage/ExtendedCodec.h"

namespace tgrv {

std::string FigureText(orb::Extended value) {
  return StoredValueText(orb::EncodeExtended(value), NumberForm::Decimal);
}

std::string FigureJson(orb::Extended value) {
  return StoredValueJson(orb::EncodeExtended(value), NumberForm::Decimal);
}

std::string PairText(const orb::ClosestPair& pair) {
  if (pair.k == 0) return {};
  return std::to_string(pair.k) + "-" + std::to_string(pair.j);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // A quote is written twice, so a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string JsonString(std::string_view text) {
  std::string literal = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      literal += '\\';
      // The cast matters where char is signed: bytes of a multi-byte UTF-8 character would be
      // negative there and be taken for control characters.
      literal += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      literal += escape;
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

}  // namespace tgrv
