/*
 * Turns one float into text through an authored format such as "{0:0.0} psi". SafeFormat lets the
 * composite scanner split the text and hands whatever follows an item's colon to FormatNumber,
 * which picks a standard letter format or a custom pattern. The helpers signal an unusable format
 * by returning false, and SafeFormat then drops the text it has gathered so far. The arithmetic
 * runs in double, while the shortest forms are printed from the float.
 */
#include "electrical/views/SafeFormat.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/CompositeFormat.h"

namespace Quorvanta::Electrical {

namespace {

std::string NonFinite(double v) {
  // NaN has to be tested first: it compares false with 0 and would otherwise come out as
  // "Infinity".
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// "1234567.5" -> "1,234,567.5" (the integer digits grouped by three).
std::string Group(const std::string& digits) {
  // The sign is set apart so that it is not counted as a digit; "-123" would otherwise become
  // "-,123". A comma follows a digit when a multiple of three remains, so "-1234.5" gives
  // "-1,234.5".
  const size_t sign = (!digits.empty() && digits[0] == '-') ? 1 : 0;
  const size_t point = digits.find('.');
  const size_t intEnd = point == std::string::npos ? digits.size() : point;
  std::string out = digits.substr(0, sign);
  for (size_t i = sign; i < intEnd; ++i) {
    out += digits[i];
    const size_t left = intEnd - i - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out + digits.substr(intEnd);
}

bool StandardFormat(char kind, int precision, double v, std::string& out) {
  switch (std::toupper(static_cast<unsigned char>(kind))) {
    case 'F':
      out = fmt::format("{:.{}f}", v, precision < 0 ? 2 : precision);
      return true;
    case 'N':
      out = Group(fmt::format("{:.{}f}", v, precision < 0 ? 2 : precision));
      return true;
    case 'E': {
      std::string s = fmt::format("{:.{}e}", v, precision < 0 ? 6 : precision);
      // Three exponent digits, as the standard form writes them.
      const size_t e = s.find('e');
      // The exponent digits start two places after the "e", past its sign. With E2, 1500 is first
      // "1.50e+03" and becomes "1.50E+003".
      if (e != std::string::npos && e + 2 < s.size()) {
        std::string digits = s.substr(e + 2);
        while (digits.size() < 3)
          digits.insert(digits.begin(), '0');
        s = s.substr(0, e) + (std::isupper(static_cast<unsigned char>(kind)) ? "E" : "e") +
            s[e + 1] + digits;
      }
      out = s;
      return true;
    }
    case 'G':
      // Casting back to float gives the shortest text that identifies the float; the widened
      // double of 0.1f would print as 0.10000000149011612. G0 is treated like a plain G.
      out = precision <= 0 ? fmt::format("{}", static_cast<float>(v))
                           : fmt::format("{:.{}g}", v, precision);
      return true;
    case 'P':
      out = Group(fmt::format("{:.{}f}", v * 100.0, precision < 0 ? 2 : precision)) + " %";
      return true;
    default:
      return false;
  }
}

// A custom pattern: literal text around one run of 0 # . , placeholders.
bool CustomFormat(std::string_view spec, double v, std::string& out) {
  std::string prefix;
  std::string suffix;
  std::string number;
  bool percent = false;
  bool inNumber = false;
  bool numberDone = false;
  for (size_t i = 0; i < spec.size(); ++i) {
    const char c = spec[i];
    std::string& literal = numberDone || inNumber ? suffix : prefix;
    if (c == '\'' || c == '"') {
      const size_t close = spec.find(c, i + 1);
      if (close == std::string_view::npos) return false;
      if (inNumber) numberDone = true, inNumber = false;
      (numberDone ? suffix : prefix) += std::string(spec.substr(i + 1, close - i - 1));
      i = close;
      continue;
    }
    if (c == '\\') {
      if (i + 1 >= spec.size()) return false;
      if (inNumber) numberDone = true, inNumber = false;
      (numberDone ? suffix : prefix) += spec[++i];
      continue;
    }
    const bool placeholder = c == '0' || c == '#' || c == '.' || c == ',';
    // Only the first run of placeholders forms the number. Later ones fall through to the suffix
    // as plain text, so "0-0" prints 5 as "5-0".
    if (placeholder && !numberDone) {
      inNumber = true;
      number += c;
      continue;
    }
    if (inNumber) {
      inNumber = false;
      numberDone = true;
    }
    if (c == '%') percent = true;
    (numberDone ? suffix : literal) += c;
  }
  // Without a placeholder the value is not printed at all, only the literal text.
  if (number.empty()) {
    out = prefix + suffix;
    return true;
  }
  if (percent) v *= 100.0;
  const size_t point = number.find('.');
  const std::string intPattern = number.substr(0, point);
  const std::string fracPattern = point == std::string::npos ? "" : number.substr(point + 1);
  size_t minInt = 0;
  for (char c : intPattern)
    minInt += c == '0' ? 1 : 0;
  size_t minFrac = 0;
  size_t maxFrac = 0;
  for (char c : fracPattern) {
    if (c == '0') ++minFrac, ++maxFrac;
    if (c == '#') ++maxFrac;
  }
  // A comma groups only when a digit placeholder follows it, as in "#,##0" but not in "0,".
  const bool grouped = intPattern.find(',') != std::string::npos &&
                       intPattern.find_last_of("0#") > intPattern.find(',');
  std::string digits = fmt::format("{:.{}f}", std::fabs(v), maxFrac);
  const size_t dot = digits.find('.');
  std::string intDigits = digits.substr(0, dot);
  std::string fracDigits = dot == std::string::npos ? "" : digits.substr(dot + 1);
  // The text was rounded to the longest allowed fraction, and now optional zeros go: under "0.0#",
  // 1.5 is first "1.50" and ends as "1.5".
  while (fracDigits.size() > minFrac && fracDigits.back() == '0')
    fracDigits.pop_back();
  if (intDigits == "0" && minInt == 0) intDigits.clear();
  while (intDigits.size() < minInt)
    intDigits.insert(intDigits.begin(), '0');
  // Grouping comes after the zero padding, so the added zeros are grouped too: 5 under "0,000"
  // gives "0,005".
  if (grouped) intDigits = Group(intDigits);
  // The digits were made from the absolute value. The minus returns only if a nonzero digit
  // survived rounding, so -0.001 under "0.00" prints "0.00".
  const bool negative = v < 0 && (!intDigits.empty() || !fracDigits.empty()) &&
                        (intDigits.find_first_not_of("0,") != std::string::npos ||
                         fracDigits.find_first_not_of('0') != std::string::npos);
  std::string body = intDigits;
  if (!fracDigits.empty()) body += "." + fracDigits;
  out = prefix + (negative ? "-" : "") + body + suffix;
  return true;
}

}  // namespace

bool FormatNumber(std::string_view spec, float value, std::string& out) {
  const double v = value;
  // This precedes any look at the format, so a non-finite value succeeds even with a format that
  // would be refused.
  if (!std::isfinite(v)) {
    out = NonFinite(v);
    return true;
  }
  if (spec.empty()) {
    out = fmt::format("{}", value);
    return true;
  }
  // A letter with an optional precision of up to two digits is a standard format.
  if (std::isalpha(static_cast<unsigned char>(spec[0]))) {
    const std::string_view rest = spec.substr(1);
    // The limit of two digits keeps the precision within 0 to 99. Text such as "psi" fails the
    // digit test and goes on as a custom pattern, while "x1" counts as a standard format and is
    // refused.
    bool allDigits = rest.size() <= 2;
    for (char c : rest)
      allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (allDigits) {
      const int precision = rest.empty() ? -1 : std::atoi(std::string(rest).c_str());
      return StandardFormat(spec[0], precision, v, out);
    }
  }
  return CustomFormat(spec, v, out);
}

std::string SafeFormat(std::string_view format, float value) {
  std::string out;
  auto onText = [&out](std::string_view piece) { out.append(piece); };
  auto onItem = [&out, value](std::string_view item, std::string_view) {
    const size_t colon = item.find(':');
    std::string_view index = item.substr(0, colon);
    while (!index.empty() && index.back() == ' ')
      index.remove_suffix(1);
    if (index != "0") return false;
    // Only the first colon separates, so further colons belong to the number format.
    const std::string_view spec =
        colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    std::string number;
    if (!FormatNumber(spec, value, number)) return false;
    out += number;
    return true;
  };
  // Anything the format cannot say about the one value leaves the format as it stands.
  return engine::ScanCompositeFormat(format, /*lenient=*/false, onText, onItem)
             ? out
             : std::string(format);
}

}  // namespace Quorvanta::Electrical
