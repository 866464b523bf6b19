#pragma once

#include <cstring>

#include "model/Extended.h"

// An 80-bit value kept in its ten significant bytes, without the six bytes of
// padding an Extended has in memory: three of them fill 30 of 32 bytes, so
// two pairs' terms share a cache line where 48-byte triples need one each.
// The threads that sum a pass's terms fetch them from other cores' caches,
// and those fetches are what the sums wait for.
//
// On x87 the load and the store are the processor's own 80-bit load and store
// (FLDT, FSTPT): they copy the value bit for bit, signalling NaNs included
// (neither raises a flag for the 80-bit format), as every load and store of
// an Extended does. Through memcpy the compiler would go by way of the stack,
// where a 10-byte load waits for two smaller stores.
namespace orb::detail {

struct alignas(32) TenByteTriple {
  unsigned char bytes[32];
};
static_assert(sizeof(TenByteTriple) == 32);

inline void StoreTen(unsigned char* to, Extended v) {
#if defined(__x86_64__) || defined(__i386__)
  asm("fstpt %0" : "=m"(*reinterpret_cast<unsigned char(*)[10]>(to)) : "t"(v) : "st");
#else
  std::memcpy(to, &v, sizeof(Extended) < 10 ? sizeof(Extended) : 10);
#endif
}

inline Extended LoadTen(const unsigned char* from) {
  Extended v;
#if defined(__x86_64__) || defined(__i386__)
  asm("fldt %1" : "=t"(v) : "m"(*reinterpret_cast<const unsigned char(*)[10]>(from)));
#else
  v = 0;
  std::memcpy(&v, from, sizeof(Extended) < 10 ? sizeof(Extended) : 10);
#endif
  return v;
}

// Component c (0, 1, 2) of a triple.
inline void StoreComponent(TenByteTriple& t, int c, Extended v) { StoreTen(t.bytes + 10 * c, v); }
inline Extended LoadComponent(const TenByteTriple& t, int c) { return LoadTen(t.bytes + 10 * c); }

}  // namespace orb::detail
