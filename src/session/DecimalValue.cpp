/*
 * Converts between 80-bit numbers and text in both directions. Writing tries the shortest decimal
 * and falls back on the exact hex pattern; reading checks the text against its own grammar before
 * the C library converts it, so the looser forms strtold accepts never reach it.
 */
#include "session/DecimalValue.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "session/ExactValue.h"
#include "view/ShortestDecimal.h"

namespace orb {

namespace {

// strtold in the "C" locale whatever the program's locale is, so
// that the decimal point is always '.'.
class ClassicNumbers {
 public:
  // uselocale changes the calling thread only, and the destructor puts the earlier locale back.
  ClassicNumbers() : previous_(uselocale(Classic())) {}
  ~ClassicNumbers() { uselocale(previous_); }
  ClassicNumbers(const ClassicNumbers&) = delete;
  ClassicNumbers& operator=(const ClassicNumbers&) = delete;

 private:
  static locale_t Classic() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic != static_cast<locale_t>(nullptr) ? classic : LC_GLOBAL_LOCALE;
  }
  locale_t previous_;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// [+-] (digits [. digits] | . digits) [e [+-] digits]
bool IsDecimalNumeral(std::string_view t) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < t.size() && IsDigit(t[i])) ++i;
    return i - start;
  };
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < t.size() && t[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "e5"
  // fail.
  if (mantissa == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  // Anything left over, such as a trailing space, makes the text no numeral.
  return i == t.size();
}

// strtold needs a terminating zero, which a string_view does not promise, hence the copy. The
// caller must hold a ClassicNumbers meanwhile.
Extended ReadNumeral(std::string_view text) {
  const std::string terminated(text);
  return std::strtold(terminated.c_str(), nullptr);
}

}  // namespace

std::string DecimalText(const ExtendedBytes& bytes) {
  const Extended value = DecodeExtended(bytes.data());
  // A pattern the decoder changes has no decimal of its own.
  if (std::isnan(value) || EncodeExtended(value) != bytes) return "0x" + ExactText(bytes);
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return ShortestDecimal(value);
}

// Meant for texts from DecimalText: it looks only at the start, not the whole syntax. The "0x"
// test comes first because such a text also begins with a digit.
bool IsNumeral(std::string_view text) {
  if (text.size() > 1 && text[0] == '0' && Lower(text[1]) == 'x') return false;
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && IsDigit(text.front());
}

DecimalParse ParseDecimalText(std::string_view text) {
  DecimalParse result;
  // 22 characters are "0x" and 20 hex digits, two for each of the 10 bytes.
  if (text.size() == 22 && text[0] == '0' && Lower(text[1]) == 'x') {
    result.bytes = ParseExactText(text.substr(2));
  } else if (EqualsIgnoringCase(text, "inf") || EqualsIgnoringCase(text, "+inf")) {
    result.bytes = EncodeExtended(HUGE_VALL);
  } else if (EqualsIgnoringCase(text, "-inf")) {
    result.bytes = EncodeExtended(-HUGE_VALL);
  } else if (IsDecimalNumeral(text)) {
    // Has to live until ReadNumeral has returned.
    const ClassicNumbers classic;
    const Extended value = ReadNumeral(text);
    // The grammar has already excluded "inf", so an infinity here can only be overflow, as with
    // "1e5000".
    if (std::isinf(value)) {
      result.problem = DecimalParse::Problem::OutOfRange;
      return result;
    }
    result.bytes = EncodeExtended(value);
  }
  // Catches both a text that fits no branch and hex digits that could not be read.
  if (!result.bytes) result.problem = DecimalParse::Problem::NotANumber;
  return result;
}

}  // namespace orb
