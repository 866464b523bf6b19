#include "view/NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace orb {
namespace {

static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "the digit generation reads the x87 80-bit layout");

using U128 = unsigned __int128;

constexpr int Digits = 15;
constexpr std::uint64_t TenPow14 = 100000000000000ULL;
constexpr std::uint64_t TenPow15 = 1000000000000000ULL;

// A finite non-zero magnitude rounded to 15 significant digits:
// magnitude = digits x 10^(exponent - 14), 10^14 <= digits < 10^15.
struct Decimal {
  std::uint64_t digits;
  int exponent;  // decimal exponent of the first digit
};

constexpr U128 PowerOfTen(int n) {
  U128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

constexpr int MaxTenPower = 38;  // 10^38 < 2^128 <= 10^39

struct TenPowers {
  U128 value[MaxTenPower + 1];
  constexpr TenPowers() : value() {
    for (int i = 0; i <= MaxTenPower; ++i) value[i] = PowerOfTen(i);
  }
};
constexpr TenPowers Tens;

int BitLength(U128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  if (high != 0) return 128 - __builtin_clzll(high);
  const auto low = static_cast<std::uint64_t>(x);
  return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// round(mantissa x 2^binExp x 10^tenExp) to nearest, ties to even, computed
// exactly in 128 bits; nothing when an intermediate would not fit.
std::optional<std::uint64_t> ScaledRounded(std::uint64_t mantissa, int binExp, int tenExp) {
  U128 num = mantissa;
  if (tenExp > 0) {
    if (tenExp > 19) return std::nullopt;  // keeps mantissa x 10^k below 2^128
    num *= Tens.value[tenExp];
  }
  if (binExp > 0) {
    if (BitLength(num) + binExp > 128) return std::nullopt;
    num <<= binExp;
  }
  U128 quotient;
  U128 remainder;
  U128 divisor;
  if (tenExp < 0) {
    if (-tenExp > MaxTenPower) return std::nullopt;
    divisor = Tens.value[-tenExp];
    if (binExp < 0) {
      if (BitLength(divisor) - binExp > 128) return std::nullopt;
      divisor <<= -binExp;
    }
    quotient = num / divisor;
    remainder = num % divisor;
  } else {
    if (binExp < 0) {
      if (-binExp > 127) return std::nullopt;
      divisor = U128{1} << -binExp;
      quotient = num >> -binExp;
      remainder = num & (divisor - 1);
    } else {
      if (num > Tens.value[Digits + 1]) return std::nullopt;
      return static_cast<std::uint64_t>(num);  // an integer: nothing to round
    }
  }
  if (quotient >= Tens.value[Digits + 1]) return std::nullopt;
  // Round half to even: compare the remainder with the other part of the divisor.
  const U128 rest = divisor - remainder;
  if (remainder > rest || (remainder == rest && (quotient & 1) != 0)) ++quotient;
  return static_cast<std::uint64_t>(quotient);
}

// The exact path for magnitudes from about 1e-5 to 1e38, which covers what a
// scene shows; nothing outside it.
std::optional<Decimal> RoundExactly(Extended magnitude) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &magnitude, sizeof bytes);
  std::uint64_t mantissa;
  std::memcpy(&mantissa, bytes, sizeof mantissa);
  const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
  if (biased == 0 || (mantissa >> 63) == 0) return std::nullopt;  // subnormal or unnormal
  const int binExp = biased - 16383 - 63;  // magnitude = mantissa x 2^binExp
  const int topBit = biased - 16383;       // 2^topBit <= magnitude < 2^(topBit + 1)
  if (topBit < -70 || topBit > 130) return std::nullopt;
  // floor(topBit x log10 2), exact for |topBit| < 2620; the true decimal
  // exponent is this or one more, since the magnitude is below 2^(topBit + 1).
  int exponent = static_cast<int>((static_cast<std::int64_t>(topBit) * 78913) >> 18);
  std::optional<std::uint64_t> digits = ScaledRounded(mantissa, binExp, Digits - 1 - exponent);
  if (!digits) return std::nullopt;
  if (*digits >= TenPow15) {
    ++exponent;
    digits = ScaledRounded(mantissa, binExp, Digits - 1 - exponent);
    if (!digits) return std::nullopt;
  }
  if (*digits == TenPow15) {  // 9.999...95 rounds up to the next power of ten
    *digits = TenPow14;
    ++exponent;
  }
  return Decimal{*digits, exponent};
}

// glibc prints "%.14Le" correctly rounded for any long double; only the
// digits and the exponent are read, so the radix character of whatever
// locale the process runs in does not matter.
Decimal RoundByPrintf(Extended magnitude) {
  char text[64];
  std::snprintf(text, sizeof text, "%.14Le", magnitude);
  Decimal d{0, 0};
  const char* p = text;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  if (*p == 'e') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  for (; *p >= '0' && *p <= '9'; ++p) d.exponent = d.exponent * 10 + (*p - '0');
  if (negative) d.exponent = -d.exponent;
  return d;
}

char* WriteExponent(char* out, int exponent) {
  if (exponent < 0) {
    *out++ = '-';
    exponent = -exponent;
  }
  char reversed[8];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + exponent % 10);
    exponent /= 10;
  } while (exponent != 0);
  while (n > 0) *out++ = reversed[--n];
  return out;
}

locale_t CLocale() {
  static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatNumber(Extended value, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  const Extended magnitude = std::fabs(value);
  const std::optional<Decimal> exact = RoundExactly(magnitude);
  const Decimal d = exact ? *exact : RoundByPrintf(magnitude);

  char digits[Digits];
  std::uint64_t rest = d.digits;
  for (int i = Digits - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  int count = Digits;
  while (count > 1 && digits[count - 1] == '0') --count;

  // Longest text: "-0.000" and 15 digits, or "-d", separator, 14 digits, "E-4951".
  char text[32];
  char* out = text;
  if (value < 0) *out++ = '-';
  const int e = d.exponent;
  if (e >= -4 && e < Digits) {
    if (e >= 0) {
      for (int i = 0; i <= e; ++i) *out++ = i < count ? digits[i] : '0';
      if (count > e + 1) {
        *out++ = decimalSeparator;
        for (int i = e + 1; i < count; ++i) *out++ = digits[i];
      }
    } else {
      *out++ = '0';
      *out++ = decimalSeparator;
      for (int i = -1; i > e; --i) *out++ = '0';
      for (int i = 0; i < count; ++i) *out++ = digits[i];
    }
  } else {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = decimalSeparator;
      for (int i = 1; i < count; ++i) *out++ = digits[i];
    }
    *out++ = 'E';
    out = WriteExponent(out, e);
  }
  return std::string(text, out);
}

std::optional<Extended> ParseNumber(std::string_view text, char decimalSeparator) {
  // Grammar: [+-] digits [separator digits] [(E|e) [+-] digits], with at
  // least one mantissa digit and at least one exponent digit.
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < n && IsDigit(text[i])) ++i, ++mantissaDigits;
  const std::size_t separatorAt = i;
  const bool hasSeparator = i < n && text[i] == decimalSeparator;
  if (hasSeparator) {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < n && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != n) return std::nullopt;

  // strtold_l wants a terminated string with '.' as the radix character.
  char small[128];
  std::string large;
  char* buffer = small;
  if (n >= sizeof small) {
    large.resize(n + 1);
    buffer = large.data();
  }
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  if (hasSeparator) buffer[separatorAt] = '.';

  char* end = nullptr;
  const Extended value = strtold_l(buffer, &end, CLocale());
  if (end != buffer + n) return std::nullopt;
  // Overflow gives an infinity; underflow to a subnormal or zero is a value.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::string InvalidNumberMessage(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  return message;
}

}  // namespace orb
