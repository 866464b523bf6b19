#pragma once

#include <cmath>

#include "model/Extended.h"

// The exponential and the logarithm every term of the law is made of, as the
// maths library computes them: the same bits as expl and logl, always.
//
// The GNU C library's expl is a wrapper around its core routine: it calls the
// core and, only when the result is zero or infinite from a finite argument,
// sets errno and returns +0 or +inf, which is what the core returned (an
// exponential is never -0), with no flag of its own (its conversion of the
// argument to double runs between feholdexcept and fesetenv). The law never
// reads errno, so the core called directly gives the same bits and the same
// flags, without the wrapper's checks and its second copy of the argument on
// the stack (a 10-byte load from two 8-byte stores, which the processor cannot
// forward). The build looks for the core's entry point and falls back to expl
// where there is none; a test compares the two over the whole range.
#if defined(ORB_HAVE_EXPL_CORE)
extern "C" long double orb_expl_core(long double);
__asm__(".symver orb_expl_core," ORB_HAVE_EXPL_CORE);
#endif

namespace orb::detail {

// e^x, bit for bit as expl(x), with expl's flags.
inline Extended Exp(Extended x) {
#if defined(ORB_HAVE_EXPL_CORE)
  return orb_expl_core(x);
#else
  return expl(x);
#endif
}

// ln x: logl itself (its wrapper is a compare and a jump).
inline Extended Ln(Extended x) { return logl(x); }

}  // namespace orb::detail
