#pragma once

namespace Quorvanta::Globalization {

// Feet to metres and back, at the factors the measuring steps use.
class MeasurementConverter {
 public:
  MeasurementConverter() = delete;

  static float ConvertImperialToMetric(float feet) { return feet * 0.3048f; }
  // The argument is a length in metres.
  static float ConvertMetricToImperial(float feet) { return feet * 3.2808f; }
};

}  // namespace Quorvanta::Globalization
