#pragma once

#include <memory>

#include "electrical/components/ElectricalComponent.h"

namespace Quorvanta::Electrical {

class DependentPhysicalProperty;

// The base of every switch and contact. A switch is never a conductance of the solve: it
// conducts by joining its two terminals with a wire. Its current is not solved either;
// it follows another property (currentDependant), which the source's series/parallel
// network sets to the current of the component in series with the switch.
class Switch : public ElectricalComponent {
 public:
  // The switch's current property: follows currentDependant.
  std::shared_ptr<DependentPhysicalProperty> current;

  std::shared_ptr<PhysicalProperty> currentDependant() const { return currentDependant_.lock(); }
  // Makes `followed` the only dependency of `current`.
  void currentDependant(const std::shared_ptr<PhysicalProperty>& followed);

 protected:
  void Setup() override;
  // Joins terminal T0 to T1 / parts them, then sets the resistance to `ohms`.
  void Close(float ohms);
  void Open(float ohms);

 private:
  std::weak_ptr<PhysicalProperty> currentDependant_;
};

}  // namespace Quorvanta::Electrical
