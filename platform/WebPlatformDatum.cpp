/*
 * Converts between timestamp text and microsecond time points for platform records. Parsing goes
 * by position: separators sit at fixed offsets and digit runs have fixed widths, nothing is
 * trimmed, and text that does not fit gives an empty optional. Formatting writes six fraction
 * digits, which the parser reads back to the same value for four-digit years.
 */
#include "platform/WebPlatformDatum.h"

#include <fmt/format.h>

#include <cstdint>

namespace Quorvanta::WebPlatform {

namespace {

// Reads exactly `digits` decimal digits at `at`.
bool Digits(std::string_view text, size_t at, size_t digits, int64_t& out) {
  if (at + digits > text.size()) return false;
  out = 0;
  for (size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<WebPlatformDatum::DateTime> WebPlatformDatum::ParseDate(std::string_view text) {
  using namespace std::chrono;
  // yyyy-MM-dd HH:mm:ss, then optionally a point and one to six digits.
  int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (text.size() < 19 || !Digits(text, 0, 4, year) || text[4] != '-' ||
      !Digits(text, 5, 2, month) || text[7] != '-' || !Digits(text, 8, 2, day) || text[10] != ' ' ||
      !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute) ||
      text[16] != ':' || !Digits(text, 17, 2, second)) {
    return std::nullopt;
  }
  int64_t micros = 0;
  if (text.size() > 19) {
    const size_t digits = text.size() - 20;
    if (text[19] != '.' || digits == 0 || digits > 6 || !Digits(text, 20, digits, micros))
      return std::nullopt;
    // Scales the fraction to microseconds: ".25" is read as 25 with two digits, and four rounds of
    // ten make it 250000.
    for (size_t i = digits; i < 6; ++i)
      micros *= 10;
  }
  const year_month_day date{std::chrono::year(static_cast<int>(year)),
                            std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  // date.ok() refuses days the month lacks, such as 2023-02-29.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return DateTime(sys_days(date)) + hours(hour) + minutes(minute) + seconds(second) +
         microseconds(micros);
}

std::string WebPlatformDatum::FormatDate(DateTime value) {
  using namespace std::chrono;
  // floor rounds toward the past, so a time before 1970 still gets its own day and a non-negative
  // time of day.
  const sys_days day = floor<days>(value);
  const year_month_day date(day);
  const hh_mm_ss<microseconds> time(value - day);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:06}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count(),
                     time.subseconds().count());
}

}  // namespace Quorvanta::WebPlatform
