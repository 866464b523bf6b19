#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/ExtendedCodec.h"

namespace tgrv {

// How the texts of the tool write a stored number: as its exact 20-hex-digit
// text (ExactValue.h) or as its decimal text (DecimalValue.h). Both keep
// every bit.
enum class NumberForm { Exact, Decimal };

// "exact" or "decimal", as the texts name the form.
std::string_view FormName(NumberForm form);

// The form a name stands for, if any.
std::optional<NumberForm> FormNamed(std::string_view name);

// The text of a stored number in a form.
std::string StoredValueText(const orb::ExtendedBytes& bytes, NumberForm form);

// The same as a JSON value: a decimal numeral as a JSON number, any other
// text ("inf", "0x...", an exact text) as a JSON string.
std::string StoredValueJson(const orb::ExtendedBytes& bytes, NumberForm form);

// A number read in a form, or what is wrong with the text, worded to follow
// the value's name: "must be 20 hexadecimal digits".
struct StoredValueRead {
  std::optional<orb::ExtendedBytes> bytes;
  std::string problem;
};
StoredValueRead ReadStoredValue(std::string_view text, NumberForm form);

}  // namespace tgrv
