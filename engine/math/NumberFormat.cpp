/*
 * Converts numbers to text and back with format strings in the .NET style, using to_chars and
 * from_chars so that the locale plays no part. Formatting first turns a number into decimal
 * digits, as Significant for general notation or Fixed for a set count of decimals, and renderers
 * then lay those digits out. A format is tried as a standard letter with optional precision and
 * otherwise treated as a custom pattern, which is split into sections, analysed and then rendered.
 * Integers travel as a sign and an unsigned magnitude and never pass through double. Parsing
 * checks the text itself before from_chars converts it.
 */
#include "engine/math/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

namespace engine::NumberFormat {

namespace {

// Caps the decimals and digits a format can ask for; the fixed buffers below are sized to suit, so
// raise them together.
constexpr int kMaxPrecision = 99;

// A number as significant digits: value = 0.d1 d2 d3... * 10^scale. `digits` has no leading
// or trailing zeros; empty means zero.
struct Significant {
  // For example 1234.5 is "12345" with scale 4, and 0.05 is "5" with scale -1.
  bool negative = false;
  std::string digits;
  int scale = 0;
};

// A number rounded to a fixed count of decimals: integer digits without leading zeros
// (empty for zero) and exactly that many fraction digits.
struct Fixed {
  bool negative = false;
  // At two decimals 0.05 has an empty integer part and the fraction "05".
  std::string integer;
  std::string fraction;
};

// Parses to_chars scientific output "-d.ddde+XX".
Significant FromScientific(std::string_view text) {
  Significant s;
  size_t i = 0;
  if (i < text.size() && text[i] == '-') s.negative = true, ++i;
  int exponent = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      s.digits += c;
    } else if (c == 'e') {
      // from_chars rejects a leading '+', so that sign is skipped, while '-' is left for it to
      // read.
      std::from_chars(text.data() + i + (text[i + 1] == '+' ? 2 : 1), text.data() + text.size(),
                      exponent);
      break;
    }
  }
  while (!s.digits.empty() && s.digits.back() == '0')
    s.digits.pop_back();
  // The sign survives on zero so that Shortest can print "-0".
  if (s.digits.empty()) return {s.negative, "", 0};
  // Scientific text has one digit before the point and Significant has none, hence the extra one:
  // 1.25e+02 becomes "125" with scale 3.
  s.scale = exponent + 1;
  return s;
}

// Without a precision, to_chars writes the fewest digits that read back as the same T. The type
// matters: 0.1f gives "1", but widened to double it would need 17 digits.
template <typename T>
Significant ShortestDigits(T value) {
  std::array<char, 64> buf;
  const auto r =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
  return FromScientific({buf.data(), static_cast<size_t>(r.ptr - buf.data())});
}

// The precision must be at least 1, since one digit always stands before the point. With 5,
// 1234.5678 becomes 1.2346e+03, that is "12346" with scale 4.
Significant SignificantDigits(double value, int precision) {
  std::array<char, 160> buf;
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                               std::chars_format::scientific, precision - 1);
  return FromScientific({buf.data(), static_cast<size_t>(r.ptr - buf.data())});
}

Fixed FixedDigits(double value, int decimals) {
  // The largest double has 309 integer digits.
  std::array<char, 320 + kMaxPrecision + 8> buf;
  // Decimals reach at most 105, from 99 plus two for each of three percent signs, so sign, 309
  // integer digits, point and fraction take up to 416 characters and fit.
  const auto r =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
  std::string_view text{buf.data(), static_cast<size_t>(r.ptr - buf.data())};
  Fixed f;
  if (!text.empty() && text[0] == '-') f.negative = true, text.remove_prefix(1);
  const size_t point = text.find('.');
  std::string_view integer = text.substr(0, point);
  while (!integer.empty() && integer[0] == '0')
    integer.remove_prefix(1);
  f.integer = integer;
  // With zero decimals to_chars writes no point, and the fraction stays empty.
  if (point != std::string_view::npos) f.fraction = text.substr(point + 1);
  return f;
}

// The largest uint64_t has 20 digits, so the buffer always suffices.
std::string UnsignedDigits(uint64_t v) {
  std::array<char, 24> buf;
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return {buf.data(), r.ptr};
}

// An integer needs no rounding; its fraction is just `decimals` zeros, and decimals must not be
// negative.
Fixed FixedInteger(bool negative, uint64_t magnitude, int decimals) {
  Fixed f{negative, magnitude == 0 ? std::string() : UnsignedDigits(magnitude),
          std::string(static_cast<size_t>(decimals), '0')};
  return f;
}

// Rounds exact integer digits to `precision` significant digits, halves to even.
Significant IntegerSignificant(bool negative, uint64_t magnitude, int precision) {
  // Rounding works on the decimal text, so 64-bit values keep digits a double would lose. A
  // precision of 0 or less keeps them all.
  Significant s{negative, magnitude == 0 ? std::string() : UnsignedDigits(magnitude), 0};
  s.scale = static_cast<int>(s.digits.size());
  if (precision > 0 && static_cast<int>(s.digits.size()) > precision) {
    const std::string rest = s.digits.substr(static_cast<size_t>(precision));
    s.digits.resize(static_cast<size_t>(precision));
    // The dropped part exceeds one half if it starts above 5, or starts with 5 and has a nonzero
    // digit after it.
    const bool above =
        rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool tie = rest[0] == '5' && !above;
    // A tie goes up only from an odd digit: at three digits 1245 stays 124 and 1255 becomes 126.
    if (above || (tie && (s.digits.back() - '0') % 2 == 1)) {
      int i = precision - 1;
      while (i >= 0 && s.digits[static_cast<size_t>(i)] == '9')
        s.digits[static_cast<size_t>(i--)] = '0';
      // All kept digits were 9. At three digits 9995 turns from "999" into "000" and then "100",
      // and the scale grows from 4 to 5, giving 10000.
      if (i < 0) {
        s.digits.insert(s.digits.begin(), '1');
        s.digits.pop_back();
        ++s.scale;
      } else {
        ++s.digits[static_cast<size_t>(i)];
      }
    }
  }
  while (!s.digits.empty() && s.digits.back() == '0')
    s.digits.pop_back();
  return s;
}

void AppendExponent(std::string& out, int exponent, char expChar) {
  out += expChar;
  out += exponent < 0 ? '-' : '+';
  const std::string e = UnsignedDigits(static_cast<uint64_t>(exponent < 0 ? -exponent : exponent));
  // Exponents have at least two digits, as in E+05.
  if (e.size() < 2) out += '0';
  out += e;
}

// Plain notation unless the decimal exponent is -5 or less or at least maxDigits.
std::string RenderGeneral(const Significant& s, int maxDigits, char expChar, bool keepNegZero) {
  if (s.digits.empty()) return keepNegZero && s.negative ? "-0" : "0";
  std::string out = s.negative ? "-" : "";
  const int n = static_cast<int>(s.digits.size());
  // scale is one more than the decimal exponent: 0.0001 has scale -3 and stays plain, while
  // 0.00001 has -4 and becomes 1E-05.
  if (s.scale > maxDigits || s.scale < -3) {
    out += s.digits[0];
    if (n > 1) out.append(".").append(s.digits, 1);
    AppendExponent(out, s.scale - 1, expChar);
  } else if (s.scale > 0) {
    // The digits end before the units place, so zeros fill the gap: "12" with scale 4 is 1200.
    if (n <= s.scale) {
      out += s.digits;
      out.append(static_cast<size_t>(s.scale - n), '0');
    } else {
      out.append(s.digits, 0, static_cast<size_t>(s.scale));
      out.append(".").append(s.digits, static_cast<size_t>(s.scale));
    }
  } else {
    out += "0.";
    out.append(static_cast<size_t>(-s.scale), '0');
    out += s.digits;
  }
  return out;
}

// Tests the value after rounding, so that -0.001 at two decimals prints as 0.00 without a sign.
bool IsZero(const Fixed& f) {
  return f.integer.empty() && f.fraction.find_first_not_of('0') == std::string::npos;
}

std::string Grouped(const std::string& integer) {
  std::string out;
  const size_t n = integer.size();
  for (size_t i = 0; i < n; ++i) {
    out += integer[i];
    // Counting the digits still to come puts the commas right from the left: in 1234567 six remain
    // after the 1 and three after the 4.
    const size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

std::string RenderFixed(const Fixed& f, bool grouping) {
  std::string out = f.negative && !IsZero(f) ? "-" : "";
  if (f.integer.empty())
    out += '0';
  else
    out += grouping ? Grouped(f.integer) : f.integer;
  if (!f.fraction.empty()) out.append(".").append(f.fraction);
  return out;
}

// The width counts digits and not the sign, so -5 at width 3 is -005. A width of -1, from a
// missing precision, pads nothing.
std::string PadInteger(bool negative, uint64_t magnitude, int width) {
  std::string digits = UnsignedDigits(magnitude);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return (negative && magnitude != 0 ? "-" : "") + digits;
}

// ---- Standard format strings ----

struct Standard {
  char letter = 'G';
  int precision = -1;  // -1: not given
};

// A letter followed by at most two digits; anything else is a custom pattern.
std::optional<Standard> ParseStandard(std::string_view format) {
  // An empty format means "G" without a precision.
  if (format.empty()) return Standard{};
  const char c = format[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) || format.size() > 3) return std::nullopt;
  Standard s{c, -1};
  if (format.size() > 1) {
    s.precision = 0;
    for (char d : format.substr(1)) {
      if (d < '0' || d > '9') return std::nullopt;
      s.precision = s.precision * 10 + (d - '0');
    }
  }
  return s;
}

// ---- Custom patterns ----

std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      // The escaped character is skipped so that it cannot open a quote or end the section.
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

// What a section asks for, counted before rendering because rounding and digit alignment depend on
// the whole pattern. minIntegerDigits runs from the first '0' to the point, and minDecimals from
// the point to the last '0': "#,##0.0#" has 4 integer placeholders, 1 minimum integer digit, 2
// decimals and 1 minimum decimal.
struct Pattern {
  int integerPlaceholders = 0;
  int minIntegerDigits = 0;
  int decimals = 0;
  int minDecimals = 0;
  int percent = 0;
  bool grouping = false;
  bool hasPoint = false;
};

// Quotes and escapes must be skipped just as RenderCustom does, or the counts would not match the
// placeholders it meets.
Pattern Analyse(std::string_view section) {
  Pattern p;
  int firstZero = -1;
  bool commaPending = false;
  char quote = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    switch (c) {
      case '\\':
        ++i;
        break;
      case '\'':
      case '"':
        quote = c;
        break;
      case '%':
        ++p.percent;
        break;
      case '.':
        p.hasPoint = true;
        commaPending = false;
        break;
      case ',':
        // A comma turns on grouping only if another integer placeholder follows it, so "#,##0"
        // groups and "0," does not.
        if (!p.hasPoint && p.integerPlaceholders > 0) commaPending = true;
        break;
      case '0':
      case '#':
        if (p.hasPoint) {
          ++p.decimals;
          if (c == '0') p.minDecimals = p.decimals;
        } else {
          if (commaPending) p.grouping = true;
          commaPending = false;
          if (c == '0' && firstZero < 0) firstZero = p.integerPlaceholders;
          ++p.integerPlaceholders;
        }
        break;
      default:
        break;
    }
  }
  // Each placeholder after the first '0' demands a digit too, so "0###" needs four.
  p.minIntegerDigits = firstZero < 0 ? 0 : p.integerPlaceholders - firstZero;
  // Three signs shift the value by at most six digits, the allowance made when the fraction digits
  // are requested.
  p.percent = std::min(p.percent, 3);
  p.decimals = std::min(p.decimals, kMaxPrecision);
  p.minDecimals = std::min(p.minDecimals, kMaxPrecision);
  return p;
}

// Walks the section once, copying literals and replacing placeholders with digits lined up from
// the units place. With "#,##0.0#", 1234.5 arrives as "1234" and "50" and leaves as 1,234.5.
std::string RenderCustom(std::string_view section, const Pattern& p, Fixed f, bool withSign) {
  std::string fraction = f.fraction;
  // Zeros asked for only by '#' are dropped, down to the decimals that a '0' requires.
  while (static_cast<int>(fraction.size()) > p.minDecimals && fraction.back() == '0')
    fraction.pop_back();
  std::string digits = f.integer;
  // Padding here lets the loop treat '0' and '#' alike: "000" turns 7 into "007" beforehand.
  if (static_cast<int>(digits.size()) < p.minIntegerDigits)
    digits.insert(0, static_cast<size_t>(p.minIntegerDigits) - digits.size(), '0');
  const int k = static_cast<int>(digits.size());
  const int n = p.integerPlaceholders;

  std::string out = withSign && f.negative && !IsZero(f) ? "-" : "";
  // The position must lie in 0..k-1. The comma follows a digit that has a multiple of three digits
  // to its right.
  auto emitDigit = [&](int position) {  // position counted from the right, 0 = units
    out += digits[static_cast<size_t>(k - 1 - position)];
    if (p.grouping && position > 0 && position % 3 == 0) out += ',';
  };
  int integerIndex = 0;
  int fractionIndex = 0;
  bool pointDone = false;
  char quote = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        out += c;
      continue;
    }
    switch (c) {
      case '\\':
        if (i + 1 < section.size()) out += section[++i];
        break;
      case '\'':
      case '"':
        quote = c;
        break;
      // The comma only switched grouping on; emitDigit writes the real separators.
      case ',':
        break;
      case '.':
        if (!pointDone) {
          pointDone = true;
          // Without integer placeholders the integer digits go out at the point, so ".00" shows
          // 12.5 as 12.50 and 0.5 as .50.
          if (n == 0)
            for (int pos = k - 1; pos >= 0; --pos)
              emitDigit(pos);
          // The point disappears together with an empty fraction: "0.##" shows 3 as 3.
          if (!fraction.empty()) out += '.';
        }
        break;
      case '0':
      case '#':
        if (pointDone) {
          if (fractionIndex < static_cast<int>(fraction.size()))
            out += fraction[static_cast<size_t>(fractionIndex)];
          ++fractionIndex;
        } else {
          const int position = n - 1 - integerIndex;
          // The first placeholder also writes the digits that have no placeholder of their own, so
          // nothing is cut off: "00-00" shows 123456 as 1234-56.
          if (integerIndex == 0)
            for (int pos = k - 1; pos >= n; --pos)
              emitDigit(pos);
          // Placeholders to the left of the number's first digit write nothing.
          if (position < k) emitDigit(position);
          ++integerIndex;
        }
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

// Chooses the section for the value's sign and renders it. `toFixed(decimals)` gives the
// value's magnitude and sign rounded to that many decimals (percent already applied).
template <typename ToFixed>
std::string FormatCustom(std::string_view format, bool negative, bool zero, ToFixed toFixed) {
  const std::vector<std::string_view> sections = SplitSections(format);
  std::string_view section = sections[0];
  bool withSign = true;
  // The second section gets no automatic minus, as the pattern supplies its own marking, such as
  // "(0)". An empty section falls back to the first, sign included: "0;;none" shows -5 as -5.
  if (negative && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    withSign = false;
  } else if (zero && sections.size() >= 3 && !sections[2].empty()) {
    section = sections[2];
  }
  // Rounding has to wait until the section is chosen, because each section has its own count of
  // decimals.
  const Pattern p = Analyse(section);
  return RenderCustom(section, p, toFixed(p.decimals, p.percent), withSign);
}

// Has to run before the digit helpers, which understand only decimal digits.
std::optional<std::string> NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return std::nullopt;
}

// Shared by float and double. A float arrives widened, which is exact; defaultPrecision and
// isFloat carry what its own type would have decided.
std::string FormatFloating(double value, std::string_view format, int defaultPrecision,
                           bool isFloat) {
  if (auto text = NonFinite(value)) return *text;
  const auto standard = ParseStandard(format);
  if (!standard) {
    return FormatCustom(format, value < 0, value == 0, [value](int decimals, int percent) {
      Fixed f = FixedDigits(value, std::min(decimals + 2 * percent, kMaxPrecision + 6));
      // Multiplying by 100 per "%" moves two fraction digits into the integer part.
      for (int i = 0; i < 2 * percent && !f.fraction.empty(); ++i) {
        // Zeros are not added to an empty integer part, which keeps it free of leading zeros. For
        // "0%", 0.05 arrives as "05": the 0 is dropped and the 5 kept, giving 5%.
        if (!f.integer.empty() || f.fraction[0] != '0') f.integer += f.fraction[0];
        f.fraction.erase(0, 1);
      }
      return f;
    });
  }
  // A missing precision stays -1 through the minimum, and each case picks its own default.
  const int precision = std::min(standard->precision, kMaxPrecision);
  switch (standard->letter) {
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      const bool grouping = standard->letter == 'N' || standard->letter == 'n';
      return RenderFixed(FixedDigits(value, precision < 0 ? 2 : precision), grouping);
    }
    case 'R':
    case 'r':
      // Going back to float makes the shortest search use float precision; as a double, 0.1f would
      // show its extra digits.
      return isFloat ? Shortest(static_cast<float>(value)) : Shortest(value);
    case 'G':
    case 'g': {
      // "G0" means the same as "G".
      const int digits = precision <= 0 ? defaultPrecision : precision;
      return RenderGeneral(SignificantDigits(value, digits), digits,
                           standard->letter == 'g' ? 'e' : 'E', false);
    }
    // Other letters give general notation at the default precision, and a precision in the format
    // is ignored.
    default:
      return RenderGeneral(SignificantDigits(value, defaultPrecision), defaultPrecision, 'E',
                           false);
  }
}

std::string FormatInteger(bool negative, uint64_t magnitude, std::string_view format) {
  const auto standard = ParseStandard(format);
  if (!standard) {
    return FormatCustom(format, negative, magnitude == 0,
                        [negative, magnitude](int decimals, int percent) {
                          Fixed f = FixedInteger(negative, magnitude, decimals);
                          // Multiplying by 100 is done by adding zeros to the text, so it cannot
                          // overflow. Zero stays empty: 5 with "0%" gives 500%, and 0 gives 0%.
                          if (!f.integer.empty())
                            f.integer.append(static_cast<size_t>(2 * percent), '0');
                          return f;
                        });
  }
  const int precision = std::min(standard->precision, kMaxPrecision);
  switch (standard->letter) {
    case 'D':
    case 'd':
      return PadInteger(negative, magnitude, precision);
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      const bool grouping = standard->letter == 'N' || standard->letter == 'n';
      return RenderFixed(FixedInteger(negative, magnitude, precision < 0 ? 2 : precision),
                         grouping);
    }
    case 'G':
    case 'g': {
      const Significant s = IntegerSignificant(negative, magnitude, precision);
      // Without a precision an integer is never written with an exponent; with "G3", 12345 exceeds
      // three digits and becomes 1.23E+04.
      const int maxDigits = precision > 0 ? precision : std::numeric_limits<int>::max();
      return RenderGeneral(s, maxDigits, standard->letter == 'g' ? 'e' : 'E', false);
    }
    default:
      return PadInteger(negative, magnitude, 0);
  }
}

// ---- Parsing ----

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\n\r\v\f";
  const size_t b = s.find_first_not_of(kSpace);
  // Text of spaces alone becomes empty, which both parsers reject.
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(kSpace) - b + 1);
}

// `lower` must already be in lower case. Only ASCII letters are folded.
bool EqualsIgnoreCase(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

template <typename T>
std::optional<T> ParseFloating(std::string_view text, bool allowThousands) {
  text = Trim(text);
  bool negative = false;
  // The sign is removed first, so the infinity names also work with one. A '+' is not copied
  // later, because from_chars would reject it.
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (EqualsIgnoreCase(text, "infinity") || text == "\u221E")
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  if (EqualsIgnoreCase(text, "nan")) return std::numeric_limits<T>::quiet_NaN();

  // Validate the plain decimal form and copy it without separators, noting the decimal
  // magnitude so that an out-of-range result can be told apart as overflow or underflow.
  std::string clean;
  clean.reserve(text.size() + 1);
  if (negative) clean += '-';
  size_t i = 0;
  int significantInteger = 0, leadingFractionZeros = 0, mantissaDigits = 0;
  bool nonZeroSeen = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++mantissaDigits;
      if (c != '0') nonZeroSeen = true;
      // Counts integer digits from the first nonzero one, so 00120 counts three.
      if (nonZeroSeen) ++significantInteger;
      // Commas may stand anywhere after the first integer digit; group sizes are not checked, so
      // "1,2,3" reads as 123.
      clean += c;
    } else if (c == ',' && allowThousands && mantissaDigits > 0) {
      continue;
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] == '.') {
    clean += text[i++];
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      ++mantissaDigits;
      if (text[i] != '0') nonZeroSeen = true;
      if (!nonZeroSeen) ++leadingFractionZeros;
      clean += text[i];
    }
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
  if (mantissaDigits == 0) return std::nullopt;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    clean += text[i++];
    bool expNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      expNegative = text[i] == '-';
      clean += text[i++];
    }
    const size_t expStart = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      // Stops growing near a million to keep the counter from overflowing, which is still far
      // beyond the range of a double. The digits are copied regardless.
      if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
      clean += text[i];
    }
    if (i == expStart) return std::nullopt;
    if (expNegative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  T value{};
  const auto r =
      std::from_chars(clean.data(), clean.data() + clean.size(), value, std::chars_format::general);
  // from_chars reports overflow and underflow with the same code and leaves the value untouched,
  // so the magnitude decides: 1e400 gives 401 and is rejected, while 1e-400 gives -399 and becomes
  // a zero with the text's sign.
  if (r.ec == std::errc::result_out_of_range) {
    const long magnitude =
        (significantInteger > 0 ? significantInteger : -leadingFractionZeros) + exponent;
    if (magnitude > 0) return std::nullopt;  // overflow
    return negative ? -T(0) : T(0);          // underflow
  }
  if (r.ec != std::errc() || r.ptr != clean.data() + clean.size()) return std::nullopt;
  return value;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    // With the '+' removed, "+-5" would otherwise be read as -5.
    if (!text.empty() && text[0] == '-') return std::nullopt;
  }
  T value{};
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed and fit T: "12a" and, for int32_t, "3000000000" give nullopt.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty())
    return std::nullopt;
  return value;
}

}  // namespace

std::string Shortest(float value) {
  if (auto text = NonFinite(value)) return *text;
  const Significant s = ShortestDigits(value);
  // The limit is at least 7 digits but grows with the number's own: 16777216 needs eight and stays
  // plain, while 1e7 has one and becomes 1E+07. Negative zero keeps its sign.
  return RenderGeneral(s, std::max(static_cast<int>(s.digits.size()), 7), 'E', true);
}

std::string Shortest(double value) {
  if (auto text = NonFinite(value)) return *text;
  const Significant s = ShortestDigits(value);
  // The same rule with a floor of 15 digits, so 1e15 becomes 1E+15.
  return RenderGeneral(s, std::max(static_cast<int>(s.digits.size()), 15), 'E', true);
}

std::string General(float value) {
  return FormatFloating(value, "G", 7, true);
}
std::string General(double value) {
  return FormatFloating(value, "G", 15, false);
}

std::string Format(float value, std::string_view format) {
  return FormatFloating(value, format, 7, true);
}

std::string Format(double value, std::string_view format) {
  return FormatFloating(value, format, 15, false);
}

std::string Format(int64_t value, std::string_view format) {
  // Negating in unsigned arithmetic is defined even for the smallest int64_t, whose magnitude
  // 9223372036854775808 does not fit the signed type.
  const uint64_t magnitude =
      value < 0 ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return FormatInteger(value < 0, magnitude, format);
}

std::string Format(uint64_t value, std::string_view format) {
  return FormatInteger(false, value, format);
}

std::optional<double> ParseDouble(std::string_view text, bool allowThousands) {
  return ParseFloating<double>(text, allowThousands);
}

// Parsing straight to float rounds once and applies float's range: "1e39" is nullopt here but a
// valid double.
std::optional<float> ParseFloat(std::string_view text, bool allowThousands) {
  return ParseFloating<float>(text, allowThousands);
}

// The result type sets the range check inside ParseInteger, so no narrowing follows.
std::optional<int32_t> ParseInt32(std::string_view text) {
  return ParseInteger<int32_t>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
  return ParseInteger<int64_t>(text);
}

}  // namespace engine::NumberFormat
