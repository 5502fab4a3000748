#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvanta::Instruments {

// What a probe measures and which points accept it. Flags: a point may accept several.
enum class MeasurementType : int32_t {
  Off = 0,
  Voltage = 1,
  Resistance = 2,
  Current = 4,
  Capacitance = 8,
  DC_Voltage = 16,
  DC_Current = 32,
  Refrigerant_Pressure = 64,
  Temperature = 128,
  Microamps = 256,
  Diode = 512,
  Frequency = 1024,
  Length = 2048,
};

constexpr MeasurementType operator|(MeasurementType a, MeasurementType b) {
  return static_cast<MeasurementType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr MeasurementType operator&(MeasurementType a, MeasurementType b) {
  return static_cast<MeasurementType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

// The text form: the member name of a single flag; for a combination the member names in
// ascending value order joined by ", "; bits outside the members as their number.
std::string ToString(MeasurementType type);
// Reads the text form back (also a plain number); false for anything else.
bool TryParse(std::string_view text, MeasurementType& out);
// True when every flag of `flags` lies in `set` (Off lies in every set).
constexpr bool AllFlagsIn(MeasurementType flags, MeasurementType set) {
  return (static_cast<int32_t>(flags) & ~static_cast<int32_t>(set)) == 0;
}

// An authoring aid mapping power-of-two numbers onto members.
class MeasurementMask {
 public:
  MeasurementMask() = delete;
  // k = halvings that bring n to 1 or less; the k-th member in declaration order (Off
  // is the 0th), Off from the 13th on.
  static MeasurementType IntToMask(int32_t n);
  static int32_t MaskToInt(MeasurementType type) {
    (void)type;
    return 0;
  }
  static bool IsValidMask(int32_t n) { return IntToMask(n) != MeasurementType::Off; }
};

}  // namespace Quorvanta::Instruments
