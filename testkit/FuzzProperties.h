#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/ExtendedCodec.h"

// Properties of the byte-level readers and writers, checked on any input.
// The fuzz targets abort on a violation; the replay test runs the same
// checks over the committed corpus under the ordinary build.
namespace orb::fuzz {

// What went wrong for one input; empty when every property holds.
using Violations = std::vector<std::string>;

using Bytes = std::span<const std::uint8_t>;

// Scene record: RecordFromBytes refuses fewer than 3824 bytes; a whole record
// unpacked and packed again comes back as CanonicalPattern of every 10-byte
// field, presence bytes as 0/1, padding as 0, and a second round trip
// changes nothing.
Violations CheckSceneRecord(Bytes input);

// Number text writer: the first 10 bytes (zero-filled) decoded by
// DecodeExtended and written by FormatNumber, with '.' and ','.
Violations CheckNumberWriter(Bytes input);

// Number text reader: ParseNumber of the bytes, with '.' and ','.
Violations CheckNumberReader(Bytes input);

// Start file reader: ParseStartFileText of the bytes.
Violations CheckStartFile(Bytes input);

// Commentary reader and writer: SplitCommentText, CommentFileBytes.
Violations CheckCommentFile(Bytes input);

// One fuzz target: the folder name of its corpus and its check.
struct Target {
  const char* name;
  Violations (*check)(Bytes);
};

// Every target, in a fixed order.
std::span<const Target> Targets();

// Prints the violations and aborts when there are any (for the fuzz targets).
void AbortOnViolation(const char* target, const Violations& violations);

// --- The independent oracles the checks use, open to their own tests. ---

// The 10-byte field with the given sign, biased exponent and significand
// (explicit leading bit included).
inline ExtendedBytes Pattern(bool negative, std::uint16_t exponent, std::uint64_t significand) {
  ExtendedBytes b{};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  const auto signExponent = static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0));
  b[8] = static_cast<std::uint8_t>(signExponent);
  b[9] = static_cast<std::uint8_t>(signExponent >> 8);
  return b;
}

// What a 10-byte field becomes after DecodeExtended and EncodeExtended.
// An unnormal, pseudo-infinity or pseudo-NaN (integer bit clear under a
// non-zero exponent) is no x87 number and becomes the quiet NaN of its sign
// with payload 0 (sign|7FFF, C000000000000000); a pseudo-denormal (exponent 0,
// integer bit set) keeps its value and sign, written with exponent 1; every
// other pattern stays as it is.
ExtendedBytes CanonicalPattern(const std::uint8_t* field);

// Whether text has the strict number grammar:
// [+-] (digits [sep digits*] | sep digits) [(E|e) [+-] digits].
bool MatchesNumberGrammar(std::string_view text, char separator);

// The notation of a finite FormatNumber text, or the reason it breaks the
// format rules (at most 15 significant digits, no leading zeros, no trailing
// zeros in a fraction, no "+" and no leading zeros in an exponent).
enum class Notation { Zero, Fixed, Scientific };
struct FormCheck {
  std::optional<Notation> notation;
  std::string problem;
};
FormCheck CheckNumberForm(std::string_view text, char separator);

// The lines of commentary file content, split at LF, CR and CR LF.
std::vector<std::string_view> CommentLines(std::string_view content);

}  // namespace orb::fuzz
