#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Numbers as text, culture-invariant ("." as the decimal point, "," between thousands).
//
// Rounding is always half to even, applied to the exact binary value: 0.125 with "F2" is
// "0.12", 2.5 with "F0" is "2", but 2.345 (really 2.34500000000000019984) with "F2" is
// "2.35" and 2.355 (really 2.35499999999999998224) is "2.35".
//
// Format strings:
//  - "" or "G": the general format. 7 significant digits for a float, 15 for a double,
//    integers in full; no trailing zeros; exponent form ("1E+10", "1E-05") when the
//    decimal exponent is -5 or less, or at least the number of significant digits. "G<n>" uses n
//    significant digits, "g" writes "e" instead of "E".
//  - "R": the shortest text that reads back as the same value (the same rule as
//    `Shortest`).
//  - "F<n>": fixed point with n decimals (default 2). "N<n>": the same with "," between
//    thousands. "D<n>": integers only, zero-padded to n digits.
//  - Anything else is a custom pattern: "0" (a digit, zero when absent), "#" (a digit if
//    significant), "." (decimal point, written only when decimals follow), "," between
//    integer placeholders (thousands separators), "%" (times 100), '...' or "..." and "\c"
//    literals, and up to three sections "positive;negative;zero". Examples: "0.##" gives
//    "2.5" for 2.5 and "2" for 2; "#.##" gives ".5" for 0.5 and "" for 0; "000" gives "007".
//    Exponent patterns and thousand-scaling commas are not supported.
//  - An unsupported standard format ("E", "X", "D" for a float...) gives the general format.
// A value that rounds to zero is written without a minus sign ("-0.001" with "F2" is
// "0.00"), except in the shortest form, which keeps "-0" so that it reads back as -0.
// NaN and infinities are "NaN", "Infinity" and "-Infinity" in every format.
namespace engine::NumberFormat {

// Shortest round-trip text: 0.1f -> "0.1", 25.0f -> "25", 1e10f -> "1E+10".
std::string Shortest(float value);
std::string Shortest(double value);
// The general format: 2.0f / 3 -> "0.6666667", 2.0 / 3 -> "0.666666666666667".
std::string General(float value);
std::string General(double value);

std::string Format(float value, std::string_view format);
std::string Format(double value, std::string_view format);
std::string Format(int64_t value, std::string_view format);
std::string Format(uint64_t value, std::string_view format);
template <std::integral T>
requires(!std::same_as<T, bool>) std::string Format(T value, std::string_view format) {
  if constexpr (std::is_signed_v<T>)
    return Format(static_cast<int64_t>(value), format);
  else
    return Format(static_cast<uint64_t>(value), format);
}

// Parsing in the invariant culture: leading and trailing white space, an optional sign,
// digits with an optional "." and exponent; "Infinity", "NaN" (any case) and "∞". With
// allowThousands, "," may appear in the integer digits and is ignored. Values too large
// for the type give nullopt; values too small give zero.
std::optional<double> ParseDouble(std::string_view text, bool allowThousands = false);
std::optional<float> ParseFloat(std::string_view text, bool allowThousands = false);
// White space, an optional sign and decimal digits; nullopt when out of range.
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);

}  // namespace engine::NumberFormat
