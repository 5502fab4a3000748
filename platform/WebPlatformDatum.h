#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvanta::WebPlatform {

// The empty base of every platform record.
class Datum {
 public:
  virtual ~Datum() = default;
};

// A record the platform keys by `id`, with its creation and change times as text in the
// pattern DATE_FORMAT.
class WebPlatformDatum : public Datum {
 public:
  // A point in time to the microsecond, in the platform's time zone.
  using DateTime = std::chrono::sys_time<std::chrono::microseconds>;
  static constexpr std::string_view DATE_FORMAT = "yyyy-MM-dd HH:mm:ss.ffffff";

  std::string id;
  std::string created_at;
  std::string updated_at;

  // The times as date-times; none when the text does not follow the pattern (the
  // fraction may have fewer than six digits, or be left out with its point).
  std::optional<DateTime> createdAt() const { return ParseDate(created_at); }
  void createdAt(DateTime value) { created_at = FormatDate(value); }
  std::optional<DateTime> updatedAt() const { return ParseDate(updated_at); }
  void updatedAt(DateTime value) { updated_at = FormatDate(value); }

  static std::optional<DateTime> ParseDate(std::string_view text);
  static std::string FormatDate(DateTime value);
};

}  // namespace Quorvanta::WebPlatform
