#pragma once

#include <cstdint>

namespace Quorvanta::Globalization {

// The languages, regions and measurement systems the activity context can name.
enum class Language : int32_t { EN_US = 0, ES_MX = 1, EN_ZA = 2 };
enum class Region : int32_t { US = 0, ZA = 1 };
enum class MeasurementSystem : int32_t { Imperial = 0, Metric = 1 };

}  // namespace Quorvanta::Globalization
