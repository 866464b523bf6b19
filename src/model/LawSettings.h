#pragma once

namespace orb {

// The three pair-force formulas.
enum class Formula { E, PE, PES };

// The two display modes; they decide the pair sign and the colours.
enum class DisplayMode { Gravoscope, Taoscope };

// The settings the window holds in its controls, read by the law and the step.
struct LawSettings {
  Formula formula = Formula::E;
  // "PES" summand switches: true leaves the summand out.
  bool LeaveOutT1 = false;  // "(1+6)'"
  bool LeaveOutT2 = false;  // "(2)'"
  bool LeaveOutT3 = false;  // "(3-:-5)'"
  DisplayMode mode = DisplayMode::Gravoscope;
  bool Cool = false;  // damp every velocity by 1 % per step
};

}  // namespace orb
