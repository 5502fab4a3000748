#pragma once

#include <cstdint>
#include <string>

#include "instruments/MeasurementAction.h"

namespace Quorvanta::Instruments {

// Length texts in feet, inches and binary fractions of an inch.
class MeasureFormat {
 public:
  MeasureFormat() = delete;

  // A length in metres as feet and inches ("3' 3 3/8\"", "4\""): the length is rounded to
  // the accuracy first and then split, so a value just under a whole foot or inch carries.
  static std::string FormatImperial(float metres, MeasurementAction::Accuracy accuracy);
  // `value` rounded to the nearest 1/denominator and written as a whole part and a reduced
  // fraction ("2 1/2", "-1/4", "3"). A denominator below 1 counts as 1.
  static std::string ToFraction64(float value, int32_t denominator);
};

}  // namespace Quorvanta::Instruments
