#pragma once

#include <cfloat>
#include <cstring>

#include "model/Extended.h"
#include "storage/ExtendedCodec.h"

// The machine's own layout of an 80-bit value, an oracle for the codec that
// the codec itself never looks at: on x87 hardware it is the stored
// encoding, byte for byte.
namespace orb::testing {

inline constexpr bool HardwareIsX87 =
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
    true;
#else
    false;
#endif

// The value's bytes as the machine holds them (the codec's on other hardware).
inline ExtendedBytes MachineBytes(Extended value) {
  if constexpr (!HardwareIsX87) return EncodeExtended(value);
  ExtendedBytes bytes{};
  std::memcpy(bytes.data(), &value, bytes.size());
  return bytes;
}

// The value the machine holds in these bytes (x87 only).
inline Extended FromMachineBytes(const ExtendedBytes& bytes) {
  Extended value = 0;
  std::memcpy(&value, bytes.data(), bytes.size());
  return value;
}

}  // namespace orb::testing
