/*
 * Checks the storage and number-text code against rules worked out here independently, so that an
 * error in the codec does not repeat itself in the check. The entries of Targets take arbitrary
 * input bytes, run them through a reader or writer, and return a list of violations in words; an
 * empty list means that the rules held. The scene check compares bit patterns with
 * CanonicalPattern, the number checks use a small grammar, a strict form check and the C library's
 * own conversion, and the text checks rebuild the expected result from the input. AbortOnViolation
 * turns a list that is not empty into a process abort.
 */
#include "testkit/FuzzProperties.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/ExtendedBits.h"
#include "model/Global.h"
#include "model/LawParameters.h"
#include "storage/CommentFile.h"
#include "storage/SceneRecord.h"
#include "storage/StartFile.h"
#include "testkit/MachineBytes.h"
#include "view/NumberText.h"

namespace orb::fuzz {

namespace {

constexpr std::size_t RecordSize = 3824;
constexpr std::size_t FieldSize = 10;
// The record layout, written out here rather than taken from the codec's own constants.
constexpr std::size_t FirstArray = 160;  // X, then Y, Z, U, V, W, 600 bytes each
// 60 taons of 10 bytes. The six arrays end at 160 + 6 * 600 = 3760, where the presence bytes
// begin; 60 of those lead to the padding at 3820, and 4 padding bytes complete the 3824.
constexpr std::size_t ArraySize = 600;
constexpr std::size_t PresenceAt = 3760;
constexpr std::size_t PaddingAt = 3820;
// 16 leading fields fill the bytes before FirstArray (16 * 10 = 160), then 360 array values
// follow: 376 in all.
constexpr std::size_t FieldCount = 16 + 6 * 60;

// Extended stores the leading 1 of its significand explicitly, in bit 63, so a byte pattern can
// contradict its own exponent. CanonicalPattern deals with those patterns.
constexpr std::uint64_t IntegerBit = 1ULL << 63;

using testing::MachineBytes;

std::string Hex(const std::uint8_t* bytes, std::size_t size) {
  std::string s;
  // Two hex digits, a space and the terminating null fill the cell exactly.
  char cell[4];
  for (std::size_t i = 0; i < size; ++i) {
    std::snprintf(cell, sizeof cell, i + 1 < size ? "%02X " : "%02X", bytes[i]);
    s += cell;
  }
  return s;
}

std::string Hex(const ExtendedBytes& bytes) { return Hex(bytes.data(), bytes.size()); }

// 21 significant digits tell apart any two values with a 64-bit significand, so a difference in
// the last bit still shows in the message.
std::string Show(Extended value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.21Lg", value);
  return text;
}

// Shows text with its control and non-ASCII bytes escaped, shortened when long.
std::string Quote(std::string_view text) {
  std::string s = "\"";
  const std::size_t shown = std::min<std::size_t>(text.size(), 200);
  for (std::size_t i = 0; i < shown; ++i) {
    // Unsigned, so that a byte from 0x80 up is not sign-extended and prints as two hex digits.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      s += static_cast<char>(c);
    } else {
      char cell[8];
      std::snprintf(cell, sizeof cell, "\\x%02X", c);
      s += cell;
    }
  }
  if (shown < text.size()) s += "...(" + std::to_string(text.size()) + " bytes)";
  return s + "\"";
}

locale_t CLocale() {
  // Created at the first call and kept for the rest of the process, so callers must not free it.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// The value rounded to 15 significant digits, as the C library prints and reads it.
Extended RoundedTo15Digits(Extended value) {
  // snprintf has no locale argument, so the calling thread's locale is switched for the print and
  // restored below; otherwise a locale with a decimal comma would give text that strtold_l in the
  // C locale reads only up to the comma.
  const locale_t previous = uselocale(CLocale());
  char text[64];
  // One digit before the point and 14 after it make 15 significant digits.
  std::snprintf(text, sizeof text, "%.14Le", value);
  const Extended rounded = strtold_l(text, nullptr, CLocale());
  uselocale(previous);
  return rounded;
}

// The C library's reading of a grammatical text, the separator taken as '.'.
Extended ReadInCLocale(std::string_view text, char separator) {
  // A copy, because strtold_l needs a terminating null, which a string_view does not promise. The
  // caller must have matched the grammar first: strtold_l stops silently at the first character it
  // cannot use.
  std::string copy(text);
  std::replace(copy.begin(), copy.end(), separator, '.');
  return strtold_l(copy.c_str(), nullptr, CLocale());
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), IsDigit); }

// --- Scene record ---

struct StoredField {
  std::size_t offset;
  const Extended* value;
};

// Every 10-byte field of the record with the state member it is read into.
std::array<StoredField, FieldCount> StoredFields(const Global& g) {
  // The entries point into g, so g must outlive the table. The table is filled exactly only if
  // LawParameters has 15 entries, which together with Dt make the 16 leading fields.
  std::array<StoredField, FieldCount> fields{};
  std::size_t n = 0;
  fields[n++] = {0, &g.Dt};  // the parameters follow the time step
  for (const LawParameter& p : LawParameters) {
    // n serves as index and as position: the first parameter has n = 1 and so lies at byte 10,
    // right after Dt.
    fields[n] = {n * FieldSize, &(g.*p.member)};
    ++n;
  }
  const TaonArray<Extended>* arrays[6] = {&g.X, &g.Y, &g.Z, &g.U, &g.V, &g.W};
  for (std::size_t a = 0; a < 6; ++a) {
    // Taon numbers start at 1 but the file slots at 0, hence k - 1. Y of taon 2 lies at 160 + 1 *
    // 600 + 1 * 10 = 770.
    for (int k = 1; k <= MaxTaons; ++k)
      fields[n++] = {FirstArray + a * ArraySize + static_cast<std::size_t>(k - 1) * FieldSize, &(*arrays[a])[k]};
  }
  return fields;
}

// Unpacking must set the plot and next-step values to the stored ones. Bits are compared, so a NaN
// matches itself and a zero of the other sign does not match.
void CheckCompanions(const Global& g, Violations& out) {
  for (int k = 1; k <= MaxTaons; ++k) {
    const bool same = SameBits(g.PlotX[k], g.X[k]) && SameBits(g.XNext[k], g.X[k]) &&
                      SameBits(g.PlotY[k], g.Y[k]) && SameBits(g.YNext[k], g.Y[k]) &&
                      SameBits(g.PlotZ[k], g.Z[k]) && SameBits(g.ZNext[k], g.Z[k]) &&
                      SameBits(g.UNext[k], g.U[k]) && SameBits(g.VNext[k], g.V[k]) &&
                      SameBits(g.WNext[k], g.W[k]);
    if (!same) out.push_back("the plot or next-step arrays of taon " + std::to_string(k) + " differ from its stored values");
  }
}

// --- Number text ---

// The state machine of the reader's grammar.
enum class GrammarState { Start, Sign, Integer, LeadingSeparator, Fraction, ExponentMark, ExponentSign, Exponent, Reject };

// One step of the grammar: optional sign, digits with at most one separator, optional exponent. A
// separator needs a digit on at least one side, so with '.' both "5." and ".5" pass, while "."
// alone stays in LeadingSeparator and fails.
GrammarState NextState(GrammarState state, char c, char separator) {
  using S = GrammarState;
  const bool digit = IsDigit(c);
  const bool sign = c == '+' || c == '-';
  const bool mark = c == 'E' || c == 'e';
  const bool sep = c == separator;
  switch (state) {
    case S::Start: return sign ? S::Sign : digit ? S::Integer : sep ? S::LeadingSeparator : S::Reject;
    case S::Sign: return digit ? S::Integer : sep ? S::LeadingSeparator : S::Reject;
    case S::Integer: return digit ? S::Integer : sep ? S::Fraction : mark ? S::ExponentMark : S::Reject;
    case S::LeadingSeparator: return digit ? S::Fraction : S::Reject;
    case S::Fraction: return digit ? S::Fraction : mark ? S::ExponentMark : S::Reject;
    case S::ExponentMark: return sign ? S::ExponentSign : digit ? S::Exponent : S::Reject;
    case S::ExponentSign:
    // After the exponent's sign or first digit only digits may follow, so both states share this
    // rule.
    case S::Exponent: return digit ? S::Exponent : S::Reject;
    case S::Reject: return S::Reject;
  }
  return S::Reject;
}

// --- Commentary ---

std::string Join(const std::vector<std::string_view>& lines, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += separator;
    out += lines[i];
  }
  return out;
}

// A view without a copy; it is valid only as long as the input, and null bytes count as ordinary
// characters because the size is carried along.
std::string_view AsText(Bytes input) { return {reinterpret_cast<const char*>(input.data()), input.size()}; }

}  // namespace

// The bytes a field should have after one read and write. Patterns whose integer bit fits their
// exponent come back unchanged, NaN payloads included; the two contradictory kinds are rewritten
// below.
ExtendedBytes CanonicalPattern(const std::uint8_t* field) {
  ExtendedBytes out{};
  std::copy_n(field, out.size(), out.begin());
  std::uint64_t significand = 0;
  // The field is little-endian: byte 7 holds the highest bits of the significand, bytes 8 and 9
  // the exponent, with the sign in the top bit of byte 9.
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | field[i];
  const int exponent = (field[8] | (field[9] << 8)) & 0x7FFF;
  const bool integerBit = (significand & IntegerBit) != 0;
  if (exponent != 0 && !integerBit) {
    // The quiet NaN of the same sign with payload 0.
    std::fill(out.begin(), out.begin() + 7, 0);
    // Sets the integer bit and the quiet bit. Together with the exponent of all ones below, a
    // field ending in 40 FF BF becomes seven zero bytes and C0 FF FF, still negative.
    out[7] = 0xC0;
    out[8] = 0xFF;
    out[9] = static_cast<std::uint8_t>((field[9] & 0x80) | 0x7F);
  } else if (exponent == 0 && integerBit) {
    out[8] = 0x01;  // exponent 1 scales like exponent 0; the sign stays in byte 9
  }
  return out;
}

bool MatchesNumberGrammar(std::string_view text, char separator) {
  GrammarState state = GrammarState::Start;
  for (char c : text) {
    state = NextState(state, c, separator);
    if (state == GrammarState::Reject) return false;
  }
  // The text must also end in a complete state: "1E+" is never rejected on the way but stops in
  // ExponentSign, and an empty text stops in Start.
  return state == GrammarState::Integer || state == GrammarState::Fraction || state == GrammarState::Exponent;
}

// Far stricter than the grammar, since it accepts only the one spelling the writer may use: no
// plus sign, no superfluous zeros, at most 15 significant digits, and the notation that suits the
// magnitude. Returns either the notation or the first problem found.
FormCheck CheckNumberForm(std::string_view text, char separator) {
  auto problem = [](std::string what) { return FormCheck{std::nullopt, std::move(what)}; };
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view body = text.substr(negative ? 1 : 0);
  if (body.empty()) return problem("no digits");
  if (body == "0") return negative ? problem("a negative zero") : FormCheck{Notation::Zero, {}};

  // Only a capital E counts; "1e20" falls through to the fixed branch and fails there as a
  // malformed integer part.
  const std::size_t mark = body.find('E');
  if (mark != std::string_view::npos) {
    const std::string_view mantissa = body.substr(0, mark);
    std::string_view exponent = body.substr(mark + 1);
    if (mantissa.empty() || mantissa[0] < '1' || mantissa[0] > '9') return problem("the mantissa does not start with a digit 1-9");
    if (mantissa.size() > 1) {
      if (mantissa[1] != separator || mantissa.size() < 3) return problem("a malformed mantissa");
      const std::string_view fraction = mantissa.substr(2);
      if (!AllDigits(fraction)) return problem("a non-digit in the mantissa");
      if (fraction.back() == '0') return problem("a trailing zero in the mantissa");
      if (1 + fraction.size() > 15) return problem("more than 15 significant digits");
    }
    const bool negativeExponent = !exponent.empty() && exponent.front() == '-';
    if (negativeExponent) exponent.remove_prefix(1);
    if (exponent.empty() || !AllDigits(exponent)) return problem("a malformed exponent");
    if (exponent.front() == '0') return problem("a leading zero in the exponent");
    // Also keeps std::stoi below within int, as at most four digits reach it.
    if (exponent.size() > 4) return problem("an exponent beyond the Extended range");
    const int e = (negativeExponent ? -1 : 1) * std::stoi(std::string(exponent));
    // Exponents -4 to 14 belong to fixed notation, so "1E14" is a problem while "1E15" and "1E-5"
    // are right.
    if (e >= -4 && e < 15) return problem("scientific notation inside the fixed range");
    return {Notation::Scientific, {}};
  }

  const std::size_t sep = body.find(separator);
  const std::string_view integer = body.substr(0, sep);
  const std::string_view fraction = sep == std::string_view::npos ? std::string_view{} : body.substr(sep + 1);
  if (integer.empty() || !AllDigits(integer)) return problem("a malformed integer part");
  if (integer.size() > 1 && integer.front() == '0') return problem("a leading zero");
  if (sep != std::string_view::npos) {
    if (fraction.empty() || !AllDigits(fraction)) return problem("a malformed fraction");
    if (fraction.back() == '0') return problem("a trailing zero in the fraction");
  }
  if (integer == "0") {
    if (fraction.empty()) return problem("zero written with a sign or a separator");
    // Always finds a digit, because a fraction ending in 0 was turned away above. In "0.00012"
    // zeros is 3 and the significant digits number 5 - 3 = 2; "0.00001" has 4 zeros and should
    // have been scientific.
    const std::size_t zeros = fraction.find_first_not_of('0');
    if (zeros > 3) return problem("fixed notation below 0.0001");
    if (fraction.size() - zeros > 15) return problem("more than 15 significant digits");
  } else {
    // The integer part has no leading zero here, so 16 digits mean at least 1E15.
    if (integer.size() > 15) return problem("fixed notation at or above 1E15");
    if (!fraction.empty() && integer.size() + fraction.size() > 15) return problem("more than 15 significant digits");
  }
  return {Notation::Fixed, {}};
}

// Splits at CR LF, lone CR or lone LF. The number of lines is one more than the number of line
// ends, so empty content gives one empty line and "a\r\n" gives "a" and "". The views point into
// content.
std::vector<std::string_view> CommentLines(std::string_view content) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(content.substr(start));
      return lines;
    }
    lines.push_back(content.substr(start, end - start));
    // CR LF must be taken as one end, or each such pair would add an empty line.
    const bool crLf = content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n';
    start = end + (crLf ? 2 : 1);
  }
}

// Anything shorter than a record must be refused; anything longer must be accepted with the bytes
// beyond 3824 ignored. An accepted record is then unpacked and packed, and both the state and the
// bytes are checked.
Violations CheckSceneRecord(Bytes input) {
  Violations out;
  const std::optional<SceneRecord> record = RecordFromBytes(input);
  if (input.size() < RecordSize) {
    if (record) out.push_back("RecordFromBytes accepted " + std::to_string(input.size()) + " bytes");
    return out;
  }
  if (!record) {
    out.push_back("RecordFromBytes refused " + std::to_string(input.size()) + " bytes");
    return out;
  }
  if (!std::equal(record->begin(), record->end(), input.begin())) {
    out.push_back("RecordFromBytes did not take the first 3824 bytes");
    return out;
  }

  Global g;
  UnpackScene(*record, g);
  const SceneRecord packed = PackScene(g);

  for (const StoredField& field : StoredFields(g)) {
    const std::uint8_t* in = input.data() + field.offset;
    // The input need not be canonical, so the written bytes are compared with the canonical
    // pattern and not with the input itself.
    const ExtendedBytes expected = CanonicalPattern(in);
    const ExtendedBytes written{packed[field.offset], packed[field.offset + 1], packed[field.offset + 2],
                                packed[field.offset + 3], packed[field.offset + 4], packed[field.offset + 5],
                                packed[field.offset + 6], packed[field.offset + 7], packed[field.offset + 8],
                                packed[field.offset + 9]};
    auto at = [&] { return "field at " + std::to_string(field.offset) + " (" + Hex(in, FieldSize) + ")"; };
    if (written != expected) out.push_back(at() + " was written back as " + Hex(written) + ", not " + Hex(expected));
    // Checked apart from the written bytes, so that a reading error cancelled by a matching
    // writing error still shows.
    if (MachineBytes(*field.value) != expected)
      out.push_back(at() + " was read as " + Hex(MachineBytes(*field.value)) + ", not " + Hex(expected));
  }
  for (std::size_t i = 0; i < 60; ++i) {
    // Any byte other than 0 means present and is normalised to 1: a 7 in the file must become 1 in
    // the state and in the packed record.
    const std::uint8_t expected = input[PresenceAt + i] != 0 ? 1 : 0;
    if (packed[PresenceAt + i] != expected || g.TaonPresent[i + 1] != expected)
      out.push_back("presence byte " + std::to_string(input[PresenceAt + i]) + " of taon " + std::to_string(i + 1) +
                    " was read as " + std::to_string(g.TaonPresent[i + 1]) + " and written as " +
                    std::to_string(packed[PresenceAt + i]));
  }
  for (std::size_t i = PaddingAt; i < RecordSize; ++i) {
    if (packed[i] != 0) out.push_back("padding byte " + std::to_string(i) + " was written as " + std::to_string(packed[i]));
  }
  CheckCompanions(g, out);

  Global again;
  UnpackScene(packed, again);
  // The first packing may change bytes by normalising them; from then on the record must stay the
  // same.
  if (PackScene(again) != packed) out.push_back("a second round trip changed the record");
  return out;
}

// Takes the first 10 bytes as the value to write, which reaches NaNs, infinities and denormals as
// easily as ordinary numbers.
Violations CheckNumberWriter(Bytes input) {
  // Input shorter than a field is filled up with zero bytes, so even empty input yields a value.
  std::uint8_t pattern[FieldSize] = {};
  std::copy_n(input.begin(), std::min(input.size(), FieldSize), pattern);
  const Extended value = DecodeExtended(pattern);
  Violations out;
  for (const char separator : {'.', ','}) {
    const std::string text = FormatNumber(value, separator);
    auto fail = [&](const std::string& what) {
      out.push_back(Quote(text) + " for " + Hex(pattern, FieldSize) + " with '" + separator + "': " + what);
    };
    // Words such as NAN and INF lie outside the number grammar, so these cases end here, before
    // the form and read-back checks.
    if (std::isnan(value)) {
      if (text != "NAN") fail("a NaN is not written NAN");
      continue;
    }
    if (std::isinf(value)) {
      if (text != (value < 0 ? "-INF" : "INF")) fail("an infinity is not written INF or -INF");
      continue;
    }
    const FormCheck form = CheckNumberForm(text, separator);
    if (!form.notation) {
      fail(form.problem);
      continue;
    }
    // A negative zero is not less than 0, so it must be written without a sign.
    if ((text.front() == '-') != (value < 0)) fail("the sign is wrong");
    if ((*form.notation == Notation::Zero) != (value == 0)) fail("zero and \"0\" do not go together");
    const std::optional<Extended> back = ParseNumber(text, separator);
    if (!back) {
      fail("the text is not read back");
      continue;
    }
    const Extended expected = RoundedTo15Digits(value);
    // Zero is compared by value because "0" cannot carry the sign of a negative zero. Other values
    // must match to the last bit.
    if (value == 0 ? *back != 0 : !SameBits(*back, expected))
      fail("read back as " + Show(*back) + ", not as the value rounded to 15 digits, " + Show(expected));
    if (value != 0) {
      const Extended magnitude = std::fabs(*back);
      // Judged by the value read back, as rounding can cross the limit: 999999999999999.9 rounds
      // at 15 digits to 1E15 and is rightly scientific.
      const bool fixedRange = 1e-4L <= magnitude && magnitude < 1e15L;
      if (fixedRange != (*form.notation == Notation::Fixed)) fail("the notation does not fit the magnitude");
    }
    if (const std::string again = FormatNumber(*back, separator); again != text)
      fail("the value read back is written as " + Quote(again));
  }
  return out;
}

// Tests the reader on raw text in both directions: what it accepts must fit the grammar and be
// finite, and what fits the grammar must be read as the C library reads it.
Violations CheckNumberReader(Bytes input) {
  const std::string_view text = AsText(input);
  Violations out;
  for (const char separator : {'.', ','}) {
    auto fail = [&](const std::string& what) { out.push_back(Quote(text) + " with '" + separator + "': " + what); };
    const bool grammatical = MatchesNumberGrammar(text, separator);
    const std::optional<Extended> parsed = ParseNumber(text, separator);
    if (parsed && !grammatical) fail("accepted outside the number grammar");
    if (parsed && !std::isfinite(*parsed)) fail("accepted as a value that is not finite");
    if (grammatical) {
      const Extended reference = ReadInCLocale(text, separator);
      if (!parsed) {
        // A refusal is right only when the number overflows: "1E5000" reads as infinity in the C
        // library and may be refused, whereas a number too small for Extended reads as a finite
        // value and may not.
        if (std::isfinite(reference)) fail("refused, though it is a number within range");
      } else if (!SameBits(*parsed, reference)) {
        fail("read as " + Show(*parsed) + ", not as the nearest value " + Show(reference));
      }
    }
    if (!parsed) continue;
    // Writing rounds to 15 digits, so the first read-back may differ from the parsed value. Only
    // the later rounds are compared, where nothing should change any more.
    const std::string first = FormatNumber(*parsed, separator);
    const std::optional<Extended> once = ParseNumber(first, separator);
    if (!once) {
      fail("its value is written as " + Quote(first) + ", which is not read back");
      continue;
    }
    const std::string second = FormatNumber(*once, separator);
    const std::optional<Extended> twice = ParseNumber(second, separator);
    if (!twice || !SameBits(*once, *twice) || second != first)
      fail("writing and reading again is not stable: " + Quote(first) + " then " + Quote(second));
  }
  return out;
}

// The entry must be the content up to the first CR LF or LF, or all of it when there is neither.
// These conditions test that without a second parser.
Violations CheckStartFile(Bytes input) {
  const std::string_view content = AsText(input);
  const std::string entry = ParseStartFileText(content);
  Violations out;
  auto fail = [&](const std::string& what) { out.push_back(Quote(content) + " gave " + Quote(entry) + ": " + what); };
  if (content.substr(0, entry.size()) != entry) {
    fail("the entry is no beginning of the content");
    return out;
  }
  if (entry.find('\n') != std::string::npos) fail("the entry holds a LF");
  const std::string_view rest = content.substr(entry.size());
  // An entry that ends in CR just before a LF has swallowed half of a CR LF, so that case is
  // excluded. A lone CR ends nothing: stopping at "a" in "a\rb" is reported.
  const bool endsAtLineEnd = rest.empty() || rest.substr(0, 2) == "\r\n" ||
                             (rest.front() == '\n' && (entry.empty() || entry.back() != '\r'));
  if (!endsAtLineEnd) fail("the entry does not end at the end, at CR LF or at LF");
  // Written back without a line end, the entry reads as itself.
  if (ParseStartFileText(entry) != entry) fail("the entry does not read back as itself");
  return out;
}

// Expects any mix of line ends to become LF in memory and CR LF in the file: "a\rb\n" reads as
// "a\nb\n" and is written as "a\r\nb\r\n", which must read back as the same text.
Violations CheckCommentFile(Bytes input) {
  const std::string_view content = AsText(input);
  const std::vector<std::string_view> lines = CommentLines(content);
  const std::string text = SplitCommentText(content);
  Violations out;
  auto fail = [&](const std::string& what) { out.push_back(Quote(content) + ": " + what); };
  if (text != Join(lines, "\n")) fail("read as " + Quote(text) + ", not as its lines");
  const std::string written = CommentFileBytes(text);
  if (written != Join(lines, "\r\n")) fail("written as " + Quote(written) + ", not as its lines with CR LF");
  if (SplitCommentText(written) != text) fail("what was written reads back differently");
  return out;
}

std::span<const Target> Targets() {
  // Static, because the returned span only refers to the table and must stay valid after the
  // return.
  static const Target targets[] = {
      {"scene_record", CheckSceneRecord}, {"number_writer", CheckNumberWriter}, {"number_reader", CheckNumberReader},
      {"start_file", CheckStartFile},     {"comment_file", CheckCommentFile},
  };
  return targets;
}

// Prints the whole list before aborting, so that one run shows all the rules an input broke. With
// an empty list it simply returns.
void AbortOnViolation(const char* target, const Violations& violations) {
  if (violations.empty()) return;
  for (const std::string& v : violations) std::fprintf(stderr, "%s: %s\n", target, v.c_str());
  std::abort();
}

}  // namespace orb::fuzz
