/*
 * Converts stored numbers to and from the tool's two text forms, leaving the conversion itself to
 * the session layer's exact and decimal functions.
 */
#include "NumberForm.h"

#include "session/DecimalValue.h"
#include "session/ExactValue.h"

namespace tgrv {

std::string_view FormName(NumberForm form) { return form == NumberForm::Exact ? "exact" : "decimal"; }

// The match is exact and case-sensitive, so "Exact" gives no form.
std::optional<NumberForm> FormNamed(std::string_view name) {
  if (name == "exact") return NumberForm::Exact;
  if (name == "decimal") return NumberForm::Decimal;
  return std::nullopt;
}

std::string StoredValueText(const orb::ExtendedBytes& bytes, NumberForm form) {
  return form == NumberForm::Exact ? orb::ExactText(bytes) : orb::DecimalText(bytes);
}

std::string StoredValueJson(const orb::ExtendedBytes& bytes, NumberForm form) {
  // Quotes are left off only for a decimal numeral. Exact digits are quoted even when all twenty
  // are 0 to 9, since a JSON number would lose their meaning as hex.
  const std::string text = StoredValueText(bytes, form);
  // Neither form's texts hold a character JSON would escape.
  return form == NumberForm::Decimal && orb::IsNumeral(text) ? text : "\"" + text + "\"";
}

StoredValueRead ReadStoredValue(std::string_view text, NumberForm form) {
  StoredValueRead read;
  if (form == NumberForm::Exact) {
    read.bytes = orb::ParseExactText(text);
    if (!read.bytes) read.problem = "must be 20 hexadecimal digits";
    return read;
  }
  const orb::DecimalParse parsed = orb::ParseDecimalText(text);
  read.bytes = parsed.bytes;
  // Tested before the missing bytes, so that a number too large gets its own message and not the
  // general one.
  if (parsed.problem == orb::DecimalParse::Problem::OutOfRange)
    read.problem = "lies beyond the largest finite value (an infinity is written inf or -inf)";
  else if (!parsed.bytes)
    read.problem = "must be a decimal number, inf, -inf, or 0x and 20 hexadecimal digits";
  return read;
}

}  // namespace tgrv
