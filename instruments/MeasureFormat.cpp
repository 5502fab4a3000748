/*
 * Writes lengths as text by rounding to whole steps of a fraction first and splitting the step
 * count afterwards, so that carries fall out of the integer division. Both public functions end in
 * the same text builder, which takes magnitude and sign apart.
 */
#include "instruments/MeasureFormat.h"

#include <cmath>
#include <cstdlib>

namespace Quorvanta::Instruments {

namespace {

// |value| in whole 1/denominator steps, halves rounded up.
int64_t Steps(double magnitude, int64_t denominator) {
  return static_cast<int64_t>(std::floor(magnitude * static_cast<double>(denominator) + 0.5));
}

// A whole part and a numerator of 1/denominator, reduced, as text; `negative` marks the
// sign of the value they came from.
std::string WholeAndFraction(int64_t whole, int64_t numerator, int64_t denominator, bool negative) {
  // Removes common factors of two only: 4/8 becomes 1/2. A numerator of 0 stays even, so 0/8
  // shrinks to 0/1 and is written without a fraction.
  while (numerator % 2 == 0 && denominator % 2 == 0) {
    numerator /= 2;
    denominator /= 2;
  }
  // A value rounded to zero loses its sign: -0.001 in 64ths is "0".
  const std::string sign = negative && (whole != 0 || denominator >= 2) ? "-" : "";
  if (denominator < 2) return sign + std::to_string(whole);
  if (whole != 0)
    return sign + std::to_string(whole) + " " + std::to_string(numerator) + "/" +
           std::to_string(denominator);
  return sign + std::to_string(numerator) + "/" + std::to_string(denominator);
}

}  // namespace

std::string MeasureFormat::ToFraction64(float value, int32_t denominator) {
  const int64_t den = denominator < 1 ? 1 : denominator;
  const int64_t steps = Steps(std::fabs(static_cast<double>(value)), den);
  return WholeAndFraction(steps / den, steps % den, den, value < 0.0f);
}

std::string MeasureFormat::FormatImperial(float metres, MeasurementAction::Accuracy accuracy) {
  const int64_t den = static_cast<int64_t>(accuracy) < 1 ? 1 : static_cast<int64_t>(accuracy);
  const double inches = static_cast<double>(metres) * 3.28084 * 12.0;
  int64_t steps = 0;
  if (den == 1) {
    steps = static_cast<int64_t>(std::nearbyint(inches));  // halves to even
  } else {
    steps = Steps(std::fabs(inches), den);
    if (inches < 0.0) steps = -steps;
  }
  // One metre in eighths is 39.37 inches or 315 steps; at 96 steps per foot that leaves 3 feet and
  // 27 steps, written 3' 3 3/8".
  const int64_t perFoot = 12 * den;
  const int64_t feet = steps >= 0 ? steps / perFoot : 0;
  const int64_t rest = steps >= 0 ? steps % perFoot : -(-steps % perFoot);
  const std::string feetPart = feet > 0 ? std::to_string(feet) + "' " : "";
  const int64_t magnitude = std::llabs(rest);
  return feetPart + WholeAndFraction(magnitude / den, magnitude % den, den, rest < 0) + "\"";
}

}  // namespace Quorvanta::Instruments
