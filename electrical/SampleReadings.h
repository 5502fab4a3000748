#pragma once

#include <string>
#include <vector>

namespace Quorvanta::Electrical {

class SystemController;

// One reading as a technician would note it.
struct TechnicianReading {
  // The component, as "<device> / <part>" for a part of a device.
  std::string component;
  // "voltage" (across the component's first two terminals) or "current" (through it).
  std::string quantity;
  float value = 0.0f;
  // "V" or "A".
  std::string unit;
};

// The readings a technician would take on the solved model: for every analysed
// component (a top-level component, or each component part of a top-level device, in
// model order), the voltage across its terminals and the current through it. A switch
// carries no current of its own in the solve: open it reads 0 A, closed it reads the
// current of the series level that holds it in a source's series/parallel network.
// Every source's network is traced again first, so that it follows the present wiring.
std::vector<TechnicianReading> TechnicianReadings(SystemController& controller);

}  // namespace Quorvanta::Electrical
