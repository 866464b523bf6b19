/*
 * Checks that scene texts and decimal numerals survive being read, written and read again, and
 * returns the failures as a list of messages, empty when all held. A scene text goes through one
 * reader; if accepted, its record is exported in four ways and each export is read back and
 * compared byte for byte. A decimal input is used twice: as a text to read, judged against the C
 * library, and as a bit pattern to write, judged for shortness too. Between calls only the C
 * locale and the target table are kept.
 */
#include "testkit/SceneTextProperties.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "session/DecimalValue.h"
#include "SceneText.h"
#include "testkit/MachineBytes.h"

namespace orb::fuzz {

namespace {

using tgrv::NumberForm;
using tgrv::SceneTextParse;

// The view shares the input's memory, so it must not outlive it, and it may hold zero bytes.
std::string_view AsText(Bytes input) { return {reinterpret_cast<const char*>(input.data()), input.size()}; }

// Quotes and backslashes are escaped like unprintable bytes, so a message shows unambiguously
// which bytes the input had: a line feed appears as \x0A. After 120 bytes the text is cut and its
// full length given.
std::string Shown(std::string_view text) {
  std::string s = "\"";
  for (std::size_t i = 0; i < std::min<std::size_t>(text.size(), 120); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      s += static_cast<char>(c);
    } else {
      char cell[8];
      std::snprintf(cell, sizeof cell, "\\x%02X", c);
      s += cell;
    }
  }
  if (text.size() > 120) s += "...(" + std::to_string(text.size()) + " bytes)";
  return s + "\"";
}

// Runs from byte 9 down to byte 0, the digit order HexPattern reads, but without the "0x".
std::string Hex(const ExtendedBytes& bytes) {
  std::string s;
  char cell[4];
  for (int i = 9; i >= 0; --i) {
    std::snprintf(cell, sizeof cell, "%02X", bytes[static_cast<std::size_t>(i)]);
    s += cell;
  }
  return s;
}

// --- Scene texts ---

Violations CheckSceneText(Bytes input, SceneTextParse (*read)(std::string_view)) {
  const std::string_view text = AsText(input);
  const SceneTextParse parsed = read(text);
  Violations out;
  if (!parsed.record) {
    // A refusal is a valid outcome as long as it carries a message.
    if (parsed.error.empty()) out.push_back(Shown(text) + ": refused without a reason");
    return out;
  }
  struct Writer {
    const char* name;
    std::string (*write)(const SceneRecord&, NumberForm);
  };
  for (const Writer& writer : {Writer{"CSV", tgrv::SceneToCsv}, Writer{"JSON", tgrv::SceneToJson}}) {
    for (NumberForm form : {NumberForm::Exact, NumberForm::Decimal}) {
      const std::string what = std::string(writer.name) + (form == NumberForm::Exact ? " exact" : " decimal");
      const std::string written = writer.write(*parsed.record, form);
      // Rereading goes through SceneFromText, not through read, because an input of one format is
      // exported in the other as well.
      const SceneTextParse back = tgrv::SceneFromText(written);
      if (!back.record) {
        out.push_back(Shown(text) + ": its " + what + " export is refused: " + back.error);
      } else if (*back.record != *parsed.record) {
        const auto at = std::mismatch(back.record->begin(), back.record->end(), parsed.record->begin()).first;
        out.push_back(Shown(text) + ": its " + what + " export imports to other bytes, first at offset " +
                      std::to_string(at - back.record->begin()));
      }
    }
  }
  return out;
}

// --- Decimal texts ---

using testing::MachineBytes;

// Created on the first call and kept for the life of the process, so the decimal point is a dot
// whatever locale the program has set.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// With no end pointer, trailing characters would be ignored silently, so callers judging foreign
// text check its grammar first.
Extended ReadInCLocale(const std::string& text) { return strtold_l(text.c_str(), nullptr, CLocale()); }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The bytes of "0x" and 20 hex digits, most significant first.
std::optional<ExtendedBytes> HexPattern(std::string_view text) {
  if (text.size() != 22 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
  // Must come before the conversion below: std::stoul throws on a pair without digits and accepts
  // signs and blanks. In "0x3FFF8000000000000000" the pair "3F" goes to byte 9, "FF" to byte 8 and
  // "80" to byte 7.
  if (!std::all_of(text.begin() + 2, text.end(), IsHexDigit)) return std::nullopt;
  ExtendedBytes bytes{};
  for (std::size_t i = 0; i < 10; ++i)
    bytes[9 - i] = static_cast<std::uint8_t>(std::stoul(std::string(text.substr(2 + 2 * i, 2)), nullptr, 16));
  return bytes;
}

// Ignores case. negative is set on every call, even when the result is false.
bool IsInfinitySpelling(std::string_view text, bool& negative) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  negative = lower == "-inf";
  return lower == "inf" || lower == "+inf" || lower == "-inf";
}

// The significant digits of a numeral: its mantissa without sign, point and
// the zeros on either side.
std::string SignificantDigits(std::string_view numeral) {
  std::string digits;
  for (char c : numeral.substr(0, numeral.find_first_of("eE"))) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  // With nothing but zeros the search gives npos, which the minimum turns into the whole length,
  // so a zero has no significant digits. "-0.01200e5" gives "001200", then "1200", then "12".
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return digits;
}

// Only the two neighbours of value at that precision can:
// the correctly rounded one, M × 10^E, and M − 1 or M + 1; and when M is a
// power of ten, rounding may have carried into the next decade, so the
// largest such decimal of the decade below, 99…9 × 10^(E−1), is tried too.
}  // namespace

// Value must be finite, since the loop below runs until the "e" of the exponent. For 1.5 and two
// digits, "1.5e+00" gives M = 15 and E = 0 - 1 = -1, and 15e-1 reads back; for one digit, 1e0, 2e0
// and 3e0 all miss.
bool ShorterDecimalReadsBack(Extended value, int digits) {
  const ExtendedBytes pattern = MachineBytes(value);
  char text[64];
  std::snprintf(text, sizeof text, "%.*Le", digits - 1, std::fabs(value));
  std::string mantissa;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') mantissa.push_back(*p);
  }
  const int exponent = std::atoi(p + 1) - (digits - 1);
  // Twenty digits can exceed 64 bits, hence the 128-bit integer, which std::to_string does not
  // take.
  const unsigned __int128 m = [&] {
    unsigned __int128 v = 0;
    for (char c : mantissa) v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
  }();
  const auto decimal = [](unsigned __int128 v, int e) {
    std::string s;
    do {
      s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
      v /= 10;
    } while (v != 0);
    return s + "e" + std::to_string(e);
  };
  const std::string sign = std::signbit(value) ? "-" : "";
  // The nearest decimal alone is not enough: at a power of two the gap to the next value below is
  // half the gap above, so a neighbour on the wider side may read back where the nearest does not.
  std::vector<std::string> candidates = {decimal(m, exponent), decimal(m + 1, exponent)};
  if (m > 0) candidates.push_back(decimal(m - 1, exponent));
  // Also true for mantissas such as 20 or 5, where the extra candidate does no harm, having the
  // same number of digits. For "10" with E = -1 it is 99e-2.
  if (mantissa.find_first_not_of('0', 1) == std::string::npos)
    candidates.push_back(std::string(static_cast<std::size_t>(digits), '9') + "e" + std::to_string(exponent - 1));
  for (const std::string& c : candidates) {
    if (MachineBytes(ReadInCLocale(sign + c)) == pattern) return true;
  }
  return false;
}

namespace {

// Works out the expected bytes or refusal independently of the parser, trying pattern, infinity
// and numeral in that order, then compares.
void CheckDecimalReading(std::string_view text, Violations& out) {
  const orb::DecimalParse parsed = orb::ParseDecimalText(text);
  auto fail = [&](const std::string& what) { out.push_back("reading " + Shown(text) + ": " + what); };
  using Problem = orb::DecimalParse::Problem;
  bool negative = false;
  std::optional<ExtendedBytes> expected;
  Problem expectedProblem = Problem::None;
  if (const auto hex = HexPattern(text)) {
    expected = hex;
  } else if (IsInfinitySpelling(text, negative)) {
    expected = MachineBytes(negative ? -HUGE_VALL : HUGE_VALL);
  } else if (MatchesNumberGrammar(text, '.')) {
    const Extended value = ReadInCLocale(std::string(text));
    // "1e5000" overflows to infinity and must be refused, though "inf" is accepted. A numeral too
    // small is not refused: whatever the C library returns is expected.
    if (std::isinf(value)) expectedProblem = Problem::OutOfRange;
    else expected = MachineBytes(value);
  } else {
    expectedProblem = Problem::NotANumber;
  }
  if (parsed.problem != expectedProblem) fail("the wrong refusal");
  if (parsed.bytes != expected) {
    fail(std::string("read as ") + (parsed.bytes ? Hex(*parsed.bytes) : "nothing") + ", expected " +
         (expected ? Hex(*expected) : "nothing"));
    // A write-back of wrong bytes would only add a second message for the same failure.
    return;
  }
  if (!parsed.bytes) return;
  const std::string written = orb::DecimalText(*parsed.bytes);
  // Bytes are compared, not texts, since the writer may spell the number differently from the
  // input.
  if (orb::ParseDecimalText(written).bytes != parsed.bytes) fail("written back as " + Shown(written) + ", which reads differently");
}

void CheckDecimalWriting(const ExtendedBytes& pattern, Violations& out) {
  const std::string text = orb::DecimalText(pattern);
  auto fail = [&](const std::string& what) { out.push_back("writing " + Hex(pattern) + " as " + Shown(text) + ": " + what); };
  if (orb::ParseDecimalText(text).bytes != pattern) fail("it does not read back");
  const Extended value = DecodeExtended(pattern.data());
  // Infinities count as numbers here; NaNs and patterns the codec would change do not, and must be
  // written in hex.
  const bool number = !std::isnan(value) && CanonicalPattern(pattern.data()) == pattern;
  if (text.rfind("0x", 0) == 0) {
    if (number) fail("a number the codec keeps is written as its pattern");
    if (HexPattern(text) != pattern) fail("the pattern is not the one stored");
    return;
  }
  if (!number) {
    fail("a decimal is written for a pattern the codec does not keep");
    return;
  }
  if (std::isinf(value)) {
    if (text != (value < 0 ? "-inf" : "inf")) fail("an infinity is not inf or -inf");
    return;
  }
  if (!MatchesNumberGrammar(text, '.') || text[0] == '+') fail("not a plain numeral");
  if (MachineBytes(ReadInCLocale(text)) != pattern) fail("the C library reads it as another value");
  const int digits = static_cast<int>(SignificantDigits(text).size());
  // A 64-bit mantissa never needs more than 21 digits to be told from its neighbours.
  if (digits > 21) fail("more than 21 significant digits");
  // Both zeros compare equal to 0, so the sign bit tells them apart. Trying one digit fewer covers
  // all shorter decimals, because those can be padded with zeros.
  if (value == 0) {
    if (text != (std::signbit(value) ? "-0" : "0")) fail("a zero is not 0 or -0");
  } else if (digits > 1 && ShorterDecimalReadsBack(value, digits - 1)) {
    fail("a decimal of " + std::to_string(digits - 1) + " significant digits reads back too");
  }
}

}  // namespace

Violations CheckSceneCsv(Bytes input) { return CheckSceneText(input, tgrv::SceneFromCsv); }

Violations CheckSceneJson(Bytes input) { return CheckSceneText(input, tgrv::SceneFromJson); }

Violations CheckDecimalText(Bytes input) {
  Violations out;
  CheckDecimalReading(AsText(input), out);
  ExtendedBytes pattern{};
  // A 3-byte input fills bytes 0 to 2, the low end of the mantissa, leaving sign and exponent
  // zero.
  std::copy_n(input.begin(), std::min(input.size(), pattern.size()), pattern.begin());
  CheckDecimalWriting(pattern, out);
  return out;
}

std::span<const Target> SceneTextTargets() {
  static const Target targets[] = {
      {"scene_csv", CheckSceneCsv}, {"scene_json", CheckSceneJson}, {"decimal_text", CheckDecimalText}};
  // The span points into the static array and so stays valid after the return.
  return targets;
}

}  // namespace orb::fuzz
