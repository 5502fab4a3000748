#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "electrical/components/Switch.h"

namespace Quorvanta::Electrical {

// Contacts that close when the switch is active. normal: open, 1e8 ohm; active: joined,
// 0.01 ohm; faulted: joined, 0.01 ohm (welded shut). The terminals start apart.
class NormallyOpenSwitch : public Switch {
 public:
  static constexpr float kClosedResistance = 0.01f;
  static constexpr float kOpenResistance = 1e8f;

  void SetUpDiagramIcons() override;

 protected:
  void Setup() override;
};

// Contacts that open when the switch is active. normal: joined, 0.01 ohm; active and
// faulted: open, 1e8 ohm. The terminals start joined.
class NormallyClosedSwitch : public Switch {
 public:
  void SetUpDiagramIcons() override;

 protected:
  void Setup() override;
};

// A switch closed by pressure (the definition's transitions on its pressure, which the
// definition links to a pressure source). normal: open, 1e7 ohm; active: joined, 0.01
// ohm; faulted: open, 1e7 ohm (a failed switch does not prove pressure).
class PressureSwitch : public Switch {
 public:
  static constexpr float kOpenResistance = 1e7f;

  void SetUpDiagramIcons() override;

 protected:
  void Setup() override;
};

// A pressure cut-out: a normally-closed switch with a pressure property.
class PCO : public NormallyClosedSwitch {
 protected:
  void Setup() override;
};

// A changeover: "Common" (0) is joined to "Out 1" (1) in normal and to "Out 2" (2) in
// active; faulted, Common is joined to neither. The out terminal in use is linked to the
// switch and its current follows the switch's current; the other is cut off from the
// switch and keeps its own stored current.
class ChangeoverSwitch : public Switch {
 public:
  static constexpr float kResistance = 0.001f;

  std::vector<std::array<float, 2>> terminalPos() override;
  // A path ending at this depth addresses a terminal by its position (0 to 2); a longer
  // path, or a position outside 0 to 2, finds nothing.
  std::shared_ptr<Locale> GetChild(const std::vector<int32_t>& indices, int32_t depth,
                                   const ErrorSink& onError = {}) override;
  void SetUpDiagramIcons() override;

 protected:
  // Names the terminals, adds "Out 2", and sends the new switch to normal.
  void Setup() override;

 private:
  // Joins Common to `on` and parts it from `off`; `on` takes over the switch link and the
  // current.
  void Throw(size_t on, size_t off);
};

// A light-dependent resistor: its resistance is scale / the light intensity it depends on
// (1e8 in the dark). Active while the resistance is 100000 ohm or less; entering and
// leaving active ask for a network rebuild.
class Photocell : public ElectricalComponent {
 public:
  static constexpr float kActiveResistance = 100000.0f;

 protected:
  void Setup() override;
};

}  // namespace Quorvanta::Electrical
