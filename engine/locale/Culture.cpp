/*
 * Applies one locale's conventions to numbers and text, with ICU supplying the separators and
 * collation rules. The constructor reads these once, and the member functions then work from the
 * stored results. Parsing rewrites local text into an invariant form for std::from_chars, while
 * formatting starts from invariant text and substitutes the local separators. Parsers return an
 * empty optional for text they reject. The current culture is held through PerWorld and replaced
 * as a whole by SetCurrent.
 */
#include "engine/locale/Culture.h"

#include <unicode/coll.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/math/NumberFormat.h"
#include "engine/runtime/PerWorld.h"

namespace engine {
namespace {

// The white space that numbers and answers may carry around them.
bool IsSpace(char c) {
  // The range from tab to carriage return also covers line feed, vertical tab and form feed. The
  // test is on single bytes, so a non-breaking space in UTF-8 is not trimmed.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

icu::Locale LocaleOf(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(
      icu::StringPiece(name.data(), static_cast<int32_t>(name.size())), status);
  // A tag ICU cannot use gives the root locale, so constructing a culture from an unknown name
  // still works.
  if (U_FAILURE(status) || locale.isBogus()) return icu::Locale::getRoot();
  return locale;
}

// Returns UTF-8, where a separator can take several bytes; that is why separators are strings
// matched by prefix and not single characters.
std::string Symbol(const icu::DecimalFormatSymbols& symbols,
                   icu::DecimalFormatSymbols::ENumberFormatSymbol which, const char* fallback) {
  std::string text;
  symbols.getConstSymbol(which).toUTF8String(text);
  return text.empty() ? std::string(fallback) : text;
}

// Whether an invariant number text ("-12.5e40") is at least 1 in magnitude.
bool HugeMagnitude(std::string_view text) {
  const size_t e = text.find('e');
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = text.substr(e + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
      digits.remove_prefix(1);
    for (char c : digits)
      exponent = std::min(exponent * 10 + (c - '0'), 100000L);
    if (negative) exponent = -exponent;
    text = text.substr(0, e);
  }
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const size_t point = std::min(text.find('.'), text.size());
  const size_t first = text.find_first_not_of("0.");
  if (first == std::string_view::npos) return false;
  // The decimal exponent of the leading significant digit.
  const long lead =
      first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
  return lead + exponent >= 0;
}

// The largest magnitude a 96-bit decimal holds.
constexpr double kDecimalMax = 79228162514264337593543950335.0;

struct CurrentCulture {
  std::unique_ptr<Culture> culture = std::make_unique<Culture>(Culture::kDefaultName);
};
PerWorld<CurrentCulture>& current() {
  static PerWorld<CurrentCulture> value;
  return value;
}

}  // namespace

// The exact collator tells case apart and the caseless one does not. Either may be null, and
// Compare then orders by bytes.
struct Culture::Collators {
  std::unique_ptr<icu::Collator> exact;
  std::unique_ptr<icu::Collator> caseless;
};

Culture::Culture(std::string_view name) : name_(name), collators_(std::make_unique<Collators>()) {
  const icu::Locale locale = LocaleOf(name);
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_SUCCESS(status)) {
    decimal_ = Symbol(symbols, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, ".");
    group_ = Symbol(symbols, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, ",");
  } else {
    decimal_ = ".";
    group_ = ",";
  }
  // ICU calls do nothing when handed a failed status, so an error from the symbols must be cleared
  // before the collator is created.
  status = U_ZERO_ERROR;
  collators_->exact.reset(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status)) collators_->exact.reset();
  if (collators_->exact) {
    collators_->caseless.reset(collators_->exact->clone());
    // Secondary strength ignores case but keeps accents: "Resume" equals "resume", yet differs
    // from "résumé".
    if (collators_->caseless) collators_->caseless->setStrength(icu::Collator::SECONDARY);
  }
}

// Defined here because destroying the unique_ptr needs the complete Collators type.
Culture::~Culture() = default;

const Culture& Culture::Current() {
  // The reference lasts until the next SetCurrent, which destroys this object; do not keep it
  // across such a call.
  return *current()->culture;
}

void Culture::SetCurrent(std::string_view name) {
  current()->culture = std::make_unique<Culture>(name);
}

std::optional<int32_t> Culture::ParseInt32(std::string_view text) const {
  text = TrimSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    // Allows one more than the maximum so that "-2147483648" passes; the check after the sign is
    // applied then rejects an unsigned 2147483648. Stopping early also keeps value from
    // overflowing on long input.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<double> Culture::ParseDecimalText(std::string_view text, bool allowExponent) const {
  text = TrimSpace(text);
  std::string invariant;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    // A plus sign is dropped because std::from_chars does not accept a leading one.
    if (text.front() == '-') invariant += '-';
    text.remove_prefix(1);
  }
  bool digits = false;
  // Integer digits; a group separator may follow any digit and is dropped.
  while (!text.empty()) {
    if (IsDigit(text.front())) {
      invariant += text.front();
      digits = true;
      text.remove_prefix(1);
    } else if (digits && !group_.empty() && text.starts_with(group_) && !(group_ == decimal_)) {
      // Group sizes are not checked. With "." for groups and "," for decimals, "1.234,5" becomes
      // "1234.5", and "1.2.3" becomes "123". When both separators are the same, the character
      // counts as the decimal one.
      text.remove_prefix(group_.size());
    } else {
      break;
    }
  }
  if (!decimal_.empty() && text.starts_with(decimal_)) {
    text.remove_prefix(decimal_.size());
    invariant += '.';
    while (!text.empty() && IsDigit(text.front())) {
      invariant += text.front();
      digits = true;
      text.remove_prefix(1);
    }
  }
  // One digit on either side of the separator is enough, so ".5" and "5." pass in a culture with a
  // decimal point, but "." alone does not.
  if (!digits) return std::nullopt;
  if (allowExponent && !text.empty() && (text.front() == 'e' || text.front() == 'E')) {
    text.remove_prefix(1);
    invariant += 'e';
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
      invariant += text.front();
      text.remove_prefix(1);
    }
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    while (!text.empty() && IsDigit(text.front())) {
      invariant += text.front();
      text.remove_prefix(1);
    }
  }
  if (!text.empty()) return std::nullopt;
  double value = 0.0;
  const char* begin = invariant.data();
  const char* end = begin + invariant.size();
  const auto [ptr, error] = std::from_chars(begin, end, value);
  if (ptr != end) return std::nullopt;
  // std::from_chars reports the same error for overflow and underflow and leaves value untouched,
  // so the text itself decides: "1e400" becomes infinity and "1e-400" becomes zero.
  if (error == std::errc::result_out_of_range) {
    // Too small reads as zero, too large as an infinity of its sign.
    const bool negative = invariant.front() == '-';
    if (!HugeMagnitude(invariant)) return negative ? -0.0 : 0.0;
    value = negative ? -std::numeric_limits<double>::infinity()
                     : std::numeric_limits<double>::infinity();
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> Culture::ParseNumber(std::string_view text) const {
  const auto value = ParseDecimalText(text, false);
  // Written as a negated comparison, so an infinity from an overlong digit string is refused along
  // with finite values beyond the limit.
  if (!value || !(std::abs(*value) <= kDecimalMax)) return std::nullopt;
  return value;
}

std::optional<double> Culture::ParseFloat(std::string_view text) const {
  // Unlike ParseNumber, this accepts exponents and has no upper limit, so a caller can receive an
  // infinity.
  return ParseDecimalText(text, true);
}

std::string Culture::Format(double value, std::string_view format) const {
  const std::string invariant =
      format.empty() ? NumberFormat::General(value) : NumberFormat::Format(value, format);
  if (decimal_ == "." && group_ == ",") return invariant;
  std::string result;
  result.reserve(invariant.size());
  // Both separators are replaced in a single pass: "1,234.5" becomes "1.234,5". Two successive
  // replacements could change characters the first had just inserted.
  for (char c : invariant) {
    if (c == '.')
      result += decimal_;
    else if (c == ',')
      result += group_;
    else
      result += c;
  }
  return result;
}

int Culture::Compare(std::string_view a, std::string_view b, bool ignoreCase) const {
  const icu::Collator* collator = ignoreCase ? collators_->caseless.get() : collators_->exact.get();
  // Byte order stands in when there is no collator, and again below if ICU reports a failure.
  // Every path returns exactly -1, 0 or 1.
  if (!collator) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result =
      collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

bool Culture::EqualsTrimmedIgnoreCase(std::string_view a, std::string_view b) const {
  return Compare(TrimSpace(a), TrimSpace(b), true) == 0;
}

std::optional<bool> Culture::ParseBool(std::string_view text) {
  text = TrimSpace(text);
  // Folds only ASCII letters of the input, so word must be given in lower case. No culture rules
  // are involved: " TRUE " reads true everywhere, and "1" gives an empty result.
  auto equalsAscii = [](std::string_view s, std::string_view word) {
    if (s.size() != word.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
      char c = s[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equalsAscii(text, "true")) return true;
  if (equalsAscii(text, "false")) return false;
  return std::nullopt;
}

}  // namespace engine
