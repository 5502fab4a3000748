#include "electrical/components/Switch.h"

#include "electrical/model/DependentPhysicalProperty.h"

namespace Quorvanta::Electrical {

void Switch::Setup() {
  ElectricalComponent::Setup();
  current = PhysicalProperty::New<DependentPhysicalProperty>(shared_from_this());
  properties.insert_or_assign(Measurable::current, current);
}

void Switch::currentDependant(const std::shared_ptr<PhysicalProperty>& followed) {
  currentDependant_ = followed;
  if (!current) return;
  current->ClearDependencies();
  if (followed) current->AddDependency(followed);
}

}  // namespace Quorvanta::Electrical
