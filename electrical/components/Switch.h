#pragma once

#include <memory>

#include "electrical/components/ElectricalComponent.h"

namespace Quorvanta::Electrical {

class DependentPhysicalProperty;

// The base of every switch and contact. A switch is never a conductance of the solve: it
// conducts by joining its two terminals with a wire. Its current is not a variable of the
// solve either: after every values solve it takes the current through its contacts from
// the solved potentials (what the elements on its first contact's side draw), and 0 when
// its contacts are apart.
class Switch : public ElectricalComponent {
 public:
  // The switch's current property, set after every values solve.
  std::shared_ptr<DependentPhysicalProperty> current;

  // The property of the part the source's series/parallel network puts in series with
  // the switch (or the source's own current); recorded by the fold, not followed: in a
  // level of switches only, or a circuit the fold pictures wrongly, that part's current is
  // not the switch's.
  std::shared_ptr<PhysicalProperty> currentDependant() const { return currentDependant_.lock(); }
  void currentDependant(const std::shared_ptr<PhysicalProperty>& followed);

  // Sets `current` from the present solve.
  void RefreshCurrent();

 protected:
  void Setup() override;
  // Joins terminal T0 to T1 / parts them, then sets the resistance to `ohms`.
  void Close(float ohms);
  void Open(float ohms);

 private:
  std::weak_ptr<PhysicalProperty> currentDependant_;
};

}  // namespace Quorvanta::Electrical
