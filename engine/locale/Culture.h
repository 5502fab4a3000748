#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The conventions of one culture ("en-US", "de-DE"): its decimal and group separators for
// numbers read and written for people, and its rules for comparing texts. Backed by ICU.
// An unknown name falls back to the root locale's data ("." and ",").
class Culture {
 public:
  static constexpr const char* kDefaultName = "en-US";

  explicit Culture(std::string_view name);
  ~Culture();
  Culture(const Culture&) = delete;
  Culture& operator=(const Culture&) = delete;

  // The culture of the running world: the setting, "en-US" unless changed.
  static const Culture& Current();
  // Changes the setting for the running world (a new world starts with "en-US").
  static void SetCurrent(std::string_view name);

  const std::string& name() const { return name_; }
  const std::string& decimalSeparator() const { return decimal_; }
  const std::string& groupSeparator() const { return group_; }

  // Integer style: surrounding white space and one leading sign; decimal digits only.
  // Out of the 32-bit range gives nullopt.
  std::optional<int32_t> ParseInt32(std::string_view text) const;
  // Number style: surrounding white space, one leading sign, group separators among the
  // integer digits and one decimal separator; no exponent. A value beyond ±7.9e28 (the
  // range of a 96-bit decimal) gives nullopt.
  std::optional<double> ParseNumber(std::string_view text) const;
  // Float style: as the number style, plus an exponent ("e" or "E", optional sign,
  // digits). A value too large for a double reads as an infinity of its sign.
  std::optional<double> ParseFloat(std::string_view text) const;

  // Invariant format (engine::NumberFormat, "" for the general one) with this culture's
  // separators: 2.5 with "0.##" is "2,5" in "de-DE".
  std::string Format(double value, std::string_view format = {}) const;

  // The collation order of the culture: negative, zero or positive.
  int Compare(std::string_view a, std::string_view b, bool ignoreCase = false) const;
  // Both texts without surrounding white space are equal by the culture's rules,
  // letter case ignored.
  bool EqualsTrimmedIgnoreCase(std::string_view a, std::string_view b) const;

  // "true" or "false", any case, surrounding white space allowed; anything else nullopt.
  static std::optional<bool> ParseBool(std::string_view text);

 private:
  struct Collators;
  std::optional<double> ParseDecimalText(std::string_view text, bool allowExponent) const;

  std::string name_;
  std::string decimal_;
  std::string group_;
  std::unique_ptr<Collators> collators_;
};

}  // namespace engine
