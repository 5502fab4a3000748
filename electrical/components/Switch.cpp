/*
 * Makes a switch conduct by wiring rather than by a solved conductance: Close and Open join or
 * part its two terminals and then set the resistance. The current takes a separate path, since
 * RefreshCurrent recomputes it on each electrical values update, so neither Close nor Open touches
 * it.
 */
#include "electrical/components/Switch.h"

#include "electrical/SystemCalculator.h"
#include "electrical/SystemController.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::Electrical {

void Switch::Setup() {
  ElectricalComponent::Setup();
  current = PhysicalProperty::New<DependentPhysicalProperty>(shared_from_this());
  // Replaces whatever current property the base Setup may have registered, so the field and the
  // map hold the same object.
  properties.insert_or_assign(Measurable::current, current);
  if (SystemController* controller = SystemController::Instance()) {
    auto self = std::static_pointer_cast<Switch>(shared_from_this());
    controller->AddModelListener(controller->updateElectricalValues,
                                 engine::Bind(self, &Switch::RefreshCurrent));
  }
}

void Switch::currentDependant(const std::shared_ptr<PhysicalProperty>& followed) {
  currentDependant_ = followed;
}

void Switch::RefreshCurrent() {
  if (current) current->SetValue(SystemCalculator::GetCurrentThroughSwitch(*this));
}

void Switch::Close(float ohms) {
  const std::shared_ptr<Terminal> t0 = terminal(0);
  const std::shared_ptr<Terminal> t1 = terminal(1);
  // With a terminal missing the wiring step is skipped, but the resistance is still set.
  if (t0 && t1) t0->ConnectTo(t1);
  if (const std::shared_ptr<PhysicalProperty> r = GetProperty(Measurable::resistance)) {
    r->SetValue(ohms);
  }
}

void Switch::Open(float ohms) {
  const std::shared_ptr<Terminal> t0 = terminal(0);
  const std::shared_ptr<Terminal> t1 = terminal(1);
  if (t0 && t1) t0->Disconnect(t1);
  if (const std::shared_ptr<PhysicalProperty> r = GetProperty(Measurable::resistance)) {
    r->SetValue(ohms);
  }
}

}  // namespace Quorvanta::Electrical
