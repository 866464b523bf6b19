#pragma once

#include <cfenv>

namespace orb {

// Runs the enclosed arithmetic in the default floating-point environment
// (round to nearest, extended precision, no traps, flags clear) and gives the
// caller's environment, flags included, back at the end of the scope.
class FloatFaultGuard {
 public:
  FloatFaultGuard() {
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
  }
  ~FloatFaultGuard() { std::fesetenv(&saved_); }
  FloatFaultGuard(const FloatFaultGuard&) = delete;
  FloatFaultGuard& operator=(const FloatFaultGuard&) = delete;

  // True once an invalid operation, a division by zero or an overflow has
  // happened on this thread inside the scope; underflow and inexact are silent.
  static bool Faulted() { return std::fetestexcept(FaultFlags) != 0; }

  // The flags that make a step fail.
  static constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

 private:
  std::fenv_t saved_;
};

}  // namespace orb
