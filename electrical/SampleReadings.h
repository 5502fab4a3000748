#pragma once

#include <string>
#include <vector>

namespace Quorvanta::Electrical {

class SystemController;

// One reading as a technician would note it.
struct TechnicianReading {
  // The component, as "<device> / <part>" for a part of a device.
  std::string component;
  // "voltage" (across the component's first two terminals) or "current" (through it);
  // on the gas side "gas pressure", "flame" or "temperature".
  std::string quantity;
  float value = 0.0f;
  // "V" or "A"; "in. w.c." for a gas pressure, "lit" for a flame (1 lit, 0 out), "°F".
  std::string unit;
};

// The readings a technician would take on the solved model: for every analysed
// component (a top-level component, or each component part of a top-level device, in
// model order), the voltage across its terminals and the current through it, all from
// the present nodal solution. A switch carries no current of its own in the solve: open
// it reads 0 A, closed it reads the current through its contacts (what the elements on
// its first contact's side draw).
// After the electrical readings come those of the gas side, in model order: the gas
// pressure of each supply line and at each gas valve's outlet, each burner's flame, and
// the outlet temperatures of each heat exchanger ("<exchanger> / Output 1").
std::vector<TechnicianReading> TechnicianReadings(SystemController& controller);

}  // namespace Quorvanta::Electrical
