#pragma once

#include <string>

namespace Quorvanta::Instruments {

// Number texts of instrument displays: fixed-point "F<n>" and the general form of 32-bit
// and 64-bit floats (at most 7 and 15 significant digits, no trailing zeros, exponent
// form for very large or small magnitudes).
class ReadingFormat {
 public:
  ReadingFormat() = delete;

  // "F<n>" (n 0..15; "F" alone is two decimals) rounds halves away from zero; "G" or
  // "G<n>" the general form; any other format string the 32-bit general form.
  static std::string Format(double value, const std::string& format);
  static std::string Fixed(double value, int decimals);
  static std::string General(float value);
  static std::string General(double value);
  // Rounds to `decimals` decimals, halves to the even neighbour.
  static double RoundHalfEven(double value, int decimals);
  // Rounds to `decimals` decimals, halves away from zero.
  static double RoundHalfAway(double value, int decimals);
};

}  // namespace Quorvanta::Instruments
