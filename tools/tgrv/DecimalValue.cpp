#include "DecimalValue.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ExactValue.h"

namespace tgrv {

namespace {

// 21 significant digits tell any two 64-bit significands apart
// (10^21 > 2^65), so the search for the shortest always ends.
constexpr int kMaxDigits = 21;
// Fixed notation for decimal exponents n (value = 0.ddd × 10^n) in this range.
constexpr int kLowestFixed = -5;  // 0.000001
constexpr int kHighestFixed = 21;

// printf and strtold in the "C" locale whatever the program's locale is, so
// that the decimal point is always '.'.
class ClassicNumbers {
 public:
  // uselocale changes the locale of the calling thread only and returns the one before it, which
  // the destructor puts back.
  ClassicNumbers() : previous_(uselocale(Classic())) {}
  ~ClassicNumbers() { uselocale(previous_); }
  ClassicNumbers(const ClassicNumbers&) = delete;
  ClassicNumbers& operator=(const ClassicNumbers&) = delete;

 private:
  static locale_t Classic() {
    // Made on first use and shared by later instances, so reading many numerals creates one locale
    // object.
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
  // Digits before and after the point are counted together, so "5." and ".5" pass while "." and a
  // lone sign fail.
  std::size_t mantissa = digits();
  if (i < t.size() && t[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  // The whole text must be used up: "1e5x" stops at the x and is refused.
  return i == t.size();
}

// Significant digits and an exponent: the value 0.DIGITS × 10^exponent.
struct Digits {
  std::string digits;
  int exponent = 0;
};

// The magnitude of value rounded to `digits` significant digits, correctly.
Digits RoundedDigits(orb::Extended value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*Le", digits - 1, value);  // "-d.ddde+XX"
  Digits d;
  const char* p = text;
  if (*p == '-') ++p;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits.push_back(*p);
  }
  d.exponent = std::atoi(p + 1) + 1;
  return d;
}

// The decimal one unit in the last digit away (step +1 or -1) from d, at
// the same scale; trailing zeros dropped. Nothing when that is zero.
std::optional<Digits> Neighbour(const Digits& d, int step) {
  unsigned __int128 mantissa = 0;
  for (char c : d.digits) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
  if (step < 0 && mantissa <= 1) return std::nullopt;
  mantissa = step < 0 ? mantissa - 1 : mantissa + 1;
  Digits n;
  for (; mantissa != 0; mantissa /= 10) n.digits.insert(n.digits.begin(), static_cast<char>('0' + mantissa % 10));
  n.exponent = d.exponent + static_cast<int>(n.digits.size()) - static_cast<int>(d.digits.size());
  return n;
}

Digits WithoutTrailingZeros(Digits d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The digits laid out as JavaScript lays out the shortest digits of a double.
std::string Layout(bool negative, const Digits& d) {
  const int k = static_cast<int>(d.digits.size());
  const int n = d.exponent;
  std::string text = negative ? "-" : "";
  if (k <= n && n <= kHighestFixed) {
    text += d.digits + std::string(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= kHighestFixed) {
    text += d.digits.substr(0, static_cast<std::size_t>(n)) + "." + d.digits.substr(static_cast<std::size_t>(n));
  } else if (kLowestFixed <= n && n <= 0) {
    text += "0." + std::string(static_cast<std::size_t>(-n), '0') + d.digits;
  } else {
    text += d.digits.substr(0, 1);
    if (k > 1) text += "." + d.digits.substr(1);
    text += "e" + std::to_string(n - 1);
  }
  return text;
}

orb::Extended ReadNumeral(std::string_view text) {
  // A string_view need not end in a null character, which strtold relies on to find the end.
  const std::string terminated(text);
  return std::strtold(terminated.c_str(), nullptr);
}

}  // namespace

std::string DecimalText(const orb::ExtendedBytes& bytes) {
  const orb::Extended value = orb::DecodeExtended(bytes.data());
  // A pattern the decoder changes has no decimal of its own.
  if (std::isnan(value) || orb::EncodeExtended(value) != bytes) return "0x" + ExactText(bytes);
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const bool negative = std::signbit(value);
  if (value == 0) return negative ? "-0" : "0";
  const ClassicNumbers classic;
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    // The nearest decimal first. Where the value's neighbours lie at unequal
    // distances (a power of two has the closer one below), the one on the
    // other side may read back when the nearest does not.
    const Digits nearest = RoundedDigits(value, digits);
    for (const auto& candidate : {std::optional<Digits>(nearest), Neighbour(nearest, +1), Neighbour(nearest, -1)}) {
      if (!candidate) continue;
      const std::string text = Layout(negative, WithoutTrailingZeros(*candidate));
      if (orb::EncodeExtended(ReadNumeral(text)) == bytes) return text;
    }
  }
  return "0x" + ExactText(bytes);  // not reached: 21 digits always read back
}

bool IsNumeral(std::string_view text) {
  // A "0x" text also starts with a digit, so it has to be ruled out before the first character is
  // tested.
  if (text.size() > 1 && text[0] == '0' && Lower(text[1]) == 'x') return false;
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && IsDigit(text.front());
}

DecimalParse ParseDecimalText(std::string_view text) {
  DecimalParse result;
  // 22 is "0x" plus 20 digits. With any other length the text falls through to the numeral check,
  // which stops at the x and refuses it.
  if (text.size() == 22 && text[0] == '0' && Lower(text[1]) == 'x') {
    result.bytes = ParseExactText(text.substr(2));
  } else if (EqualsIgnoringCase(text, "inf") || EqualsIgnoringCase(text, "+inf")) {
    result.bytes = orb::EncodeExtended(HUGE_VALL);
  } else if (EqualsIgnoringCase(text, "-inf")) {
    result.bytes = orb::EncodeExtended(-HUGE_VALL);
  } else if (IsDecimalNumeral(text)) {
    const ClassicNumbers classic;
    const orb::Extended value = ReadNumeral(text);
    // The grammar admits no infinity word here, so an infinite result means overflow, as "1e5000"
    // gives.
    if (std::isinf(value)) {
      result.problem = DecimalParse::Problem::OutOfRange;
      return result;
    }
    result.bytes = orb::EncodeExtended(value);
  }
  // Reached with no bytes when no form matched or when ParseExactText met a character that is not
  // a hex digit.
  if (!result.bytes) result.problem = DecimalParse::Problem::NotANumber;
  return result;
}

}  // namespace tgrv
