/*
 * Translates measurement modes between flag values, text and bare numbers, all through one table.
 * ToString and TryParse use the table's names and values, while IntToMask uses an entry's position
 * in it. Reordering the table therefore changes both the order of joined names and what IntToMask
 * returns.
 */
#include "instruments/MeasurementType.h"

#include <array>
#include <charconv>
#include <utility>

namespace Quorvanta::Instruments {

namespace {
constexpr std::array<std::pair<MeasurementType, std::string_view>, 14> kMembers{{
    {MeasurementType::Off, "Off"},
    {MeasurementType::Voltage, "Voltage"},
    {MeasurementType::Resistance, "Resistance"},
    {MeasurementType::Current, "Current"},
    {MeasurementType::Capacitance, "Capacitance"},
    {MeasurementType::DC_Voltage, "DC_Voltage"},
    {MeasurementType::DC_Current, "DC_Current"},
    {MeasurementType::Refrigerant_Pressure, "Refrigerant_Pressure"},
    {MeasurementType::Temperature, "Temperature"},
    {MeasurementType::Microamps, "Microamps"},
    {MeasurementType::Diode, "Diode"},
    {MeasurementType::Frequency, "Frequency"},
    {MeasurementType::Length, "Length"},
    {MeasurementType::Off, ""},
}};
// Leaves out the closing entry with the empty name, so an empty part such as the one after the
// comma in "Voltage," matches nothing and TryParse fails.
constexpr size_t kMemberCount = 13;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}
}  // namespace

std::string ToString(MeasurementType type) {
  const int32_t value = static_cast<int32_t>(type);
  // An exact match comes first, which is how 0 becomes "Off"; the later loops start at 1 because
  // Off has no bit to test.
  for (size_t i = 0; i < kMemberCount; ++i) {
    if (static_cast<int32_t>(kMembers[i].first) == value) return std::string(kMembers[i].second);
  }
  int32_t known = 0;
  for (size_t i = 1; i < kMemberCount; ++i)
    known |= static_cast<int32_t>(kMembers[i].first);
  // One bit outside the members turns the whole value into a number: 4097 gives "4097", not
  // "Voltage" plus a rest. 3 gives "Voltage, Resistance".
  if ((value & ~known) != 0) return std::to_string(value);
  std::string text;
  for (size_t i = 1; i < kMemberCount; ++i) {
    if ((value & static_cast<int32_t>(kMembers[i].first)) == 0) continue;
    if (!text.empty()) text += ", ";
    text += kMembers[i].second;
  }
  return text;
}

bool TryParse(std::string_view text, MeasurementType& out) {
  text = Trim(text);
  if (text.empty()) return false;
  int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // A number counts only if it fills the whole text, and it is not checked against the members. On
  // failure out keeps its old value.
  if (error == std::errc() && end == text.data() + text.size()) {
    out = static_cast<MeasurementType>(number);
    return true;
  }
  int32_t value = 0;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view part = Trim(text.substr(0, comma));
    bool found = false;
    for (size_t i = 0; i < kMemberCount; ++i) {
      if (kMembers[i].second == part) {
        value |= static_cast<int32_t>(kMembers[i].first);
        found = true;
        break;
      }
    }
    if (!found) return false;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  out = static_cast<MeasurementType>(value);
  return true;
}

MeasurementType MeasurementMask::IntToMask(int32_t n) {
  int32_t k = 0;
  // 5 halves to 2 and then 1, so k is 2 and the result is Resistance; 1, 0 and negative numbers
  // give Off.
  while (n > 1) {
    n /= 2;
    ++k;
  }
  if (k >= static_cast<int32_t>(kMemberCount)) return MeasurementType::Off;
  return kMembers[static_cast<size_t>(k)].first;
}

}  // namespace Quorvanta::Instruments
