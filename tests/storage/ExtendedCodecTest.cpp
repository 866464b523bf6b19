/*
 * Checks EncodeExtended and DecodeExtended, which convert between long double and the ten-byte x87
 * format, by value and bit for bit. Pattern builds the byte images from sign, exponent and
 * significand, and Hex prints them in failures. Fixed examples come first, then edge values, then
 * patterns the hardware rejects, then random valid ones, which on x87 are also compared with the
 * machine's own bytes. The macro asks math.h for issignaling and getpayloadl, so it must be
 * defined before the first header is included.
 */
#ifndef __STDC_WANT_IEC_60559_BFP_EXT__
#define __STDC_WANT_IEC_60559_BFP_EXT__ 1
#endif

#include "storage/ExtendedCodec.h"

#include <gtest/gtest.h>
#include <math.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "testkit/MachineBytes.h"

namespace orb {
namespace {

using Limits = std::numeric_limits<long double>;

// The significand fills bytes 0 to 7, lowest first, with its integer bit written out as bit 63;
// bytes 8 and 9 hold the exponent with the sign as bit 15. For -1.5, exponent 0x3FFF and
// significand 0xC000000000000000 give b[7] = 0xC0, b[8] = 0xFF and b[9] = 0xBF. The exponent must
// not exceed 0x7FFF, or it would set the sign.
ExtendedBytes Pattern(bool negative, std::uint16_t exponent, std::uint64_t significand) {
  ExtendedBytes b{};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  const std::uint16_t se = static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0));
  b[8] = static_cast<std::uint8_t>(se);
  b[9] = static_cast<std::uint8_t>(se >> 8);
  return b;
}

std::string Hex(const ExtendedBytes& b) {
  std::string s;
  // Room for two hex digits, the space and the terminating zero.
  char cell[4];
  for (std::uint8_t byte : b) {
    std::snprintf(cell, sizeof cell, "%02X ", byte);
    s += cell;
  }
  return s;
}

// On x87 hardware the codec must agree with the machine's own layout.
using testing::FromMachineBytes;
using testing::HardwareIsX87;
using testing::MachineBytes;

TEST(ExtendedCodec, KnownByteExamples) {
  struct Case { long double value; ExtendedBytes bytes; };
  // The last example by hand: exponent 0x4005 less the bias 0x3FFF is 6, and a significand
  // starting with 0xF0 is 1.875, so the value is 1.875 * 64 = 120.
  const Case cases[] = {
      {1.0L, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x3F}},
      {0.001L, {0x3B, 0xDF, 0x4F, 0x8D, 0x97, 0x6E, 0x12, 0x83, 0xF5, 0x3F}},
      {120.0L, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x05, 0x40}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeExtended(c.value), c.bytes) << static_cast<double>(c.value);
    EXPECT_EQ(DecodeExtended(c.bytes.data()), c.value) << Hex(c.bytes);
  }
}

TEST(ExtendedCodec, EdgeValuesDecodeToTheirValueAndEncodeBack) {
  // NaNs need their own kinds because a NaN compares unequal even to itself; they are checked by
  // quiet bit and payload instead.
  enum class Kind { Number, QuietNaN, SignallingNaN };
  struct Case {
    const char* name;
    ExtendedBytes bytes;
    Kind kind;
    long double value;        // for numbers
    std::uint64_t payload;    // for NaNs
  };
  const long double inf = Limits::infinity();
  // In the NaN rows bit 63 is the integer bit, bit 62 marks a quiet NaN and the 62 bits below are
  // the payload. 0xBFFFFFFFFFFFFFFF thus has bit 62 clear and payload 0x3FFFFFFFFFFFFFFF. A
  // signalling NaN cannot have payload 0, as that pattern is infinity.
  const Case cases[] = {
      {"+0", Pattern(false, 0, 0), Kind::Number, 0.0L, 0},
      {"-0", Pattern(true, 0, 0), Kind::Number, -0.0L, 0},
      {"smallest subnormal", Pattern(false, 0, 1), Kind::Number, Limits::denorm_min(), 0},
      {"-smallest subnormal", Pattern(true, 0, 1), Kind::Number, -Limits::denorm_min(), 0},
      {"largest subnormal", Pattern(false, 0, 0x7FFFFFFFFFFFFFFFull), Kind::Number,
       Limits::min() - Limits::denorm_min(), 0},
      {"smallest normal", Pattern(false, 1, 0x8000000000000000ull), Kind::Number, Limits::min(), 0},
      {"-1.5", Pattern(true, 0x3FFF, 0xC000000000000000ull), Kind::Number, -1.5L, 0},
      {"1 + ulp", Pattern(false, 0x3FFF, 0x8000000000000001ull), Kind::Number, 1.0L + Limits::epsilon(), 0},
      {"largest", Pattern(false, 0x7FFE, 0xFFFFFFFFFFFFFFFFull), Kind::Number, Limits::max(), 0},
      {"-largest", Pattern(true, 0x7FFE, 0xFFFFFFFFFFFFFFFFull), Kind::Number, -Limits::max(), 0},
      {"+inf", Pattern(false, 0x7FFF, 0x8000000000000000ull), Kind::Number, inf, 0},
      {"-inf", Pattern(true, 0x7FFF, 0x8000000000000000ull), Kind::Number, -inf, 0},
      {"quiet NaN", Pattern(false, 0x7FFF, 0xC000000000000000ull), Kind::QuietNaN, 0, 0},
      {"negative quiet NaN", Pattern(true, 0x7FFF, 0xC000000000000000ull), Kind::QuietNaN, 0, 0},
      {"quiet NaN, largest payload", Pattern(true, 0x7FFF, 0xFFFFFFFFFFFFFFFFull), Kind::QuietNaN, 0,
       0x3FFFFFFFFFFFFFFFull},
      {"signalling NaN, payload 1", Pattern(false, 0x7FFF, 0x8000000000000001ull), Kind::SignallingNaN, 0, 1},
      {"negative signalling NaN", Pattern(true, 0x7FFF, 0x8000000000012345ull), Kind::SignallingNaN, 0, 0x12345},
      {"signalling NaN, largest payload", Pattern(false, 0x7FFF, 0xBFFFFFFFFFFFFFFFull), Kind::SignallingNaN, 0,
       0x3FFFFFFFFFFFFFFFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    long double decoded = DecodeExtended(c.bytes.data());
    // Checked apart from the value because -0.0 == 0.0 holds, and NaNs have a sign that no
    // comparison shows.
    EXPECT_EQ(signbit(decoded) != 0, (c.bytes[9] & 0x80) != 0);
    switch (c.kind) {
      case Kind::Number:
        EXPECT_EQ(decoded, c.value);
        break;
      case Kind::QuietNaN:
      case Kind::SignallingNaN:
        EXPECT_EQ(issignaling(decoded) != 0, c.kind == Kind::SignallingNaN);
        // A payload has at most 62 bits and the significand holds 64, so the long double returned
        // is exact.
        EXPECT_EQ(static_cast<std::uint64_t>(getpayloadl(&decoded)), c.payload);
        break;
    }
    EXPECT_EQ(Hex(EncodeExtended(decoded)), Hex(c.bytes));
  }
}

TEST(ExtendedCodec, PatternsThatAreNoX87NumberDecodeToSaneValues) {
  struct Case { const char* name; ExtendedBytes bytes; };
  // Invalid operands to the hardware: a quiet NaN of the same sign, payload 0.
  const Case invalid[] = {
      {"unnormal", Pattern(false, 0x3FFF, 0x4000000000000000ull)},
      {"unnormal zero", Pattern(true, 0x0001, 0)},
      {"pseudo-infinity", Pattern(true, 0x7FFF, 0)},
      {"pseudo-NaN", Pattern(false, 0x7FFF, 0x4000000000000001ull)},
  };
  // In all of these the exponent is non-zero while the integer bit is clear. They are not encoded
  // back, since the NaN they decode to has other bytes.
  for (const Case& c : invalid) {
    SCOPED_TRACE(c.name);
    long double decoded = DecodeExtended(c.bytes.data());
    EXPECT_FALSE(issignaling(decoded));
    EXPECT_TRUE(isnan(decoded));
    EXPECT_EQ(getpayloadl(&decoded), 0.0L);
    EXPECT_EQ(signbit(decoded) != 0, (c.bytes[9] & 0x80) != 0);
  }

  // A pseudo-denormal has the value it would have with exponent 1.
  const ExtendedBytes pseudoDenormal = Pattern(true, 0, 0xC000000000000000ull);
  const long double decoded = DecodeExtended(pseudoDenormal.data());
  EXPECT_EQ(decoded, -1.5L * Limits::min());
  // This pattern does not survive the round trip: the value is the same, but it is written in its
  // regular form with exponent 1 instead of 0.
  EXPECT_EQ(Hex(EncodeExtended(decoded)), Hex(Pattern(true, 1, 0xC000000000000000ull)));
}

// Random valid patterns, with the exponents of subnormals, NaNs and their
// neighbours drawn often, must survive decode and encode unchanged; on x87
// they must also match the machine's own representation in both directions.
TEST(ExtendedCodec, RandomValidPatternsRoundTripBitForBit) {
  // The fixed seed makes each run draw the same patterns, so a failure can be repeated.
  std::mt19937_64 random(20240611u);
  const std::uint16_t edgeExponents[] = {0, 1, 2, 0x3FFF, 0x7FFD, 0x7FFE, 0x7FFF};
  for (int i = 0; i < 200000; ++i) {
    // One draw supplies all the choices: bit 0 picks an edge exponent or a random one, bits 4 and
    // 5 whether to shift, bits 8 to 13 how far, bits 16 to 30 the random exponent and bit 63 the
    // sign.
    const std::uint64_t r = random();
    std::uint64_t significand = random();
    // Small significands too, so that subnormals and NaN payloads of every size occur.
    if ((r & 0x30) == 0) significand >>= (r >> 8) % 64;
    const std::uint16_t exponent =
        (r & 1) ? edgeExponents[(r >> 1) % std::size(edgeExponents)] : static_cast<std::uint16_t>((r >> 16) & 0x7FFF);
    // A valid x87 number has the integer bit set exactly when the exponent is non-zero.
    significand = exponent != 0 ? (significand | (1ull << 63)) : (significand & ~(1ull << 63));
    // Turns about half of the infinities into 0x8000000000000001, the signalling NaN with payload
    // 1.
    if (exponent == 0x7FFF && (significand & ~(1ull << 63)) == 0 && (r & 4)) significand |= 1;  // more NaNs than infinities
    const ExtendedBytes bytes = Pattern((r >> 63) != 0, exponent, significand);

    const long double decoded = DecodeExtended(bytes.data());
    // FAIL returns from the test, so one wrong pattern is reported instead of up to 200000.
    if (EncodeExtended(decoded) != bytes) FAIL() << "decode and encode changed " << Hex(bytes);
    if (HardwareIsX87) {
      if (MachineBytes(decoded) != bytes) FAIL() << "decoded differs from the machine value of " << Hex(bytes);
      // Tests the encoder on a value the decoder did not make; errors that cancel out in the round
      // trip above would show here.
      if (EncodeExtended(FromMachineBytes(bytes)) != bytes) FAIL() << "encoding of the machine value " << Hex(bytes);
    }
  }
}

}  // namespace
}  // namespace orb
