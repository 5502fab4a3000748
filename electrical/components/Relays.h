#pragma once

#include <memory>
#include <string>
#include <vector>

#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

class NormallyClosedSwitch;
class NormallyOpenSwitch;
class ResistiveLoad;

// A coil that closes its normally-open contacts while current flows through it (above
// 0.01 A, the coil's own transitions). The device has no terminals: wires attach to the
// coil's and the contacts' terminals, and a circuit never passes from the coil into the
// contacts. The coil's resistance is a dependent property without source (0 ohm) that the
// definition links or sets.
//
// Faulting the device faults the coil (100000 ohm; the contacts open when it leaves
// active); sending the device to normal sends the coil to normal in any case, which ends
// a coil fault. Sending the device to active changes nothing.
class RelayBase : public Locale {
 public:
  std::shared_ptr<ResistiveLoad> coil;
  // The contact pairs, moved in this order.
  std::vector<std::shared_ptr<NormallyOpenSwitch>> contacts;

 protected:
  // Adds the coil and one contact pair per name, then the device's properties, states and
  // actions.
  void SetupRelay(const std::vector<std::string>& contactNames);
};

// One contact pair, "Contacts".
class Relay : public RelayBase {
 protected:
  void Setup() override;
};

// Two contact pairs, "Pole 1" and "Pole 2".
class TwoPoleRelay : public RelayBase {
 protected:
  void Setup() override;
};

// Three contact pairs, "Pole 1" to "Pole 3".
class ThreePoleRelay : public RelayBase {
 protected:
  void Setup() override;
};

// Normally-closed poles that open together: the device's normal, active and faulted are
// passed to every pole in order (normal also to a faulted pole).
class TwoPoleNormallyClosedSwitch : public Locale {
 public:
  std::vector<std::shared_ptr<NormallyClosedSwitch>> poles;

 protected:
  void Setup() override;
  void AddPole(const std::string& poleName);
  // The pole follows the device into normal, active and faulted.
  void FollowDevice(const std::shared_ptr<NormallyClosedSwitch>& pole);
};

class ThreePoleNormallyClosedSwitch : public TwoPoleNormallyClosedSwitch {
 protected:
  void Setup() override;
};

}  // namespace Quorvanta::Electrical
