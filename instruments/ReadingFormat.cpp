/*
 * Turns instrument values into display text, choosing between a fixed-point and a general path by
 * the first letter of the format string. Nothing is kept between calls, and on both paths values
 * that are not finite become words before any digits are printed.
 */
#include "instruments/ReadingFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Quorvanta::Instruments {

namespace {
std::string GeneralDigits(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
  std::string text = buffer;
  // The exponent as "E+09" / "E-05".
  const size_t e = text.find('e');
  // Rewrites the C library's "1e+09" as "1E+09"; zeros are dropped only while more than two
  // exponent digits remain.
  if (e != std::string::npos) {
    std::string mantissa = text.substr(0, e);
    const char sign = text[e + 1];
    std::string exponent = text.substr(e + 2);
    while (exponent.size() > 2 && exponent.front() == '0')
      exponent.erase(0, 1);
    text = mantissa + "E" + sign + exponent;
  }
  return text;
}
}  // namespace

double ReadingFormat::RoundHalfEven(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // nearbyint follows the current rounding mode, to even by default: 2.5 gives 2 and 3.5 gives 4.
  return std::nearbyint(value * scale) / scale;
}

double ReadingFormat::RoundHalfAway(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

std::string ReadingFormat::Fixed(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Rounding before printing settles the ties: 0.125 at two decimals goes 12.5, 13, 0.13, where
  // "%.2f" alone prints 0.12. A negative zero, as from -0.4 at no decimals, prints as "0".
  const double rounded = RoundHalfAway(value, decimals);
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded == 0.0 ? 0.0 : rounded);
  return buffer;
}

std::string ReadingFormat::General(float value) {
  return GeneralDigits(value, 7);
}

std::string ReadingFormat::General(double value) {
  return GeneralDigits(value, 15);
}

std::string ReadingFormat::Format(double value, const std::string& format) {
  if (!format.empty() && (format[0] == 'F' || format[0] == 'f')) {
    int decimals = 2;
    if (format.size() > 1) decimals = std::atoi(format.c_str() + 1);
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    return Fixed(value, decimals);
  }
  if (format.size() > 1 && (format[0] == 'G' || format[0] == 'g')) {
    const int digits = std::atoi(format.c_str() + 1);
    if (digits > 0) return GeneralDigits(value, digits);
  }
  // A lone "G" or a digit count of zero also ends here, so 12345678 shows as "1.234568E+07".
  return General(static_cast<float>(value));
}

}  // namespace Quorvanta::Instruments
