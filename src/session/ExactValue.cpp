/*
 * Converts ten stored bytes to hexadecimal text and back, both directions reversing the byte order
 * so that the last byte comes first in the text.
 */
#include "session/ExactValue.h"

namespace orb {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string ExactText(const ExtendedBytes& bytes) {
  // Most significant byte first: file bytes 9, 8 (sign and exponent), then 7 .. 0.
  std::string text;
  text.reserve(20);
  for (int i = 9; i >= 0; --i) {
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return text;
}

std::optional<ExtendedBytes> ParseExactText(std::string_view text) {
  if (text.size() != 20) return std::nullopt;
  ExtendedBytes bytes{};
  for (int i = 0; i < 10; ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit pair fills byte 9: in "3FFF8000000000000000", "3F" gives 3 * 16 + 15 = 63
    // there, and the final "00" lands in byte 0.
    bytes[9 - i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return bytes;
}

}  // namespace orb
