#include "electrical/components/Source.h"

#include <utility>
#include <vector>

#include "electrical/SystemController.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/State.h"
#include "electrical/model/StateTransition.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::Electrical {

std::shared_ptr<Source> Source::WithVoltage(std::string name, float voltage) {
  auto source = Locale::New<Source>();
  source->name = std::move(name);
  source->GetProperty(Measurable::pd)->SetValue(voltage);
  return source;
}

void Source::Setup() {
  ElectricalComponent::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  auto pd = PhysicalProperty::New(me);
  properties.insert_or_assign(Measurable::pd, pd);
  GetProperty(Measurable::resistance)->SetValue(0.0f);
  properties.insert_or_assign(Measurable::current, PhysicalProperty::New(me));
  properties.insert_or_assign(Measurable::phase, PhysicalProperty::New(me));

  const std::weak_ptr<Source> weakMe = std::static_pointer_cast<Source>(me);
  GetState(StateName::faulted)->OnEnterState.Add([weakMe] {
    const std::shared_ptr<Source> s = weakMe.lock();
    if (!s) return;
    const std::shared_ptr<PhysicalProperty> v = s->GetProperty(Measurable::pd);
    if (!v) return;
    s->cachedPd = v->GetValue();
    v->SetValue(kFaultedPd);
  });
  GetState(StateName::normal)->OnEnterState.Add([weakMe] {
    const std::shared_ptr<Source> s = weakMe.lock();
    if (!s || s->cachedPd <= 0.0f) return;
    if (const std::shared_ptr<PhysicalProperty> v = s->GetProperty(Measurable::pd)) {
      v->SetValue(s->cachedPd);
    }
  });
  const std::shared_ptr<State> normal = GetState(StateName::normal);
  normal->AddTransition(std::make_shared<StateTransition>(
      GetState(StateName::active), ThresholdCondition::greaterThan, 0.0f, pd));
  normal->ReciprocateTransition(static_cast<int32_t>(normal->transitions.size() - 1));

  if (SystemController* controller = SystemController::Instance()) {
    auto self = std::static_pointer_cast<Source>(me);
    controller->AddModelListener(controller->onSystemReady, engine::Bind(self, &Source::SetPhases));
    controller->sources.push_back(self);
  }
}

int32_t Source::TraceNetwork() {
  const std::shared_ptr<Terminal> first = terminal(0);
  const std::shared_ptr<Terminal> second = terminal(1);
  if (!first || !second) return 0;
  const std::shared_ptr<Locale> self = shared_from_this();
  // The paths are collected here and dropped after the fold: kept, they would hold the
  // model (the source included) in a cycle.
  std::vector<Path> sensed;
  second->SetSenseOut(
      engine::Delegate<const Path&>([&sensed](const Path& path) { sensed.push_back(path); }));
  first->SenseIn(false);
  second->ClearSenseOut();

  std::vector<ResistorNetwork::ComponentPath> kept;
  for (const Path& path : sensed) {
    bool throughSelf = false;
    for (const auto& node : path)
      throughSelf = throughSelf || node == self;
    if (!throughSelf) kept.push_back(ResistorNetwork::ComponentsOf(path));
  }
  if (!kept.empty()) network = ResistorNetwork::Fold(std::move(kept), this);
  if (const std::shared_ptr<PhysicalProperty> pd = GetProperty(Measurable::pd)) {
    network.UpdateElectricalProperties(pd->GetValue());
  }
  return static_cast<int32_t>(sensed.size());
}

void Source::SetPhases() {
  const std::shared_ptr<PhysicalProperty> phase = GetProperty(Measurable::phase);
  const std::shared_ptr<Terminal> first = terminal(0);
  if (!phase || !first || !(phase->GetValue() > 0.0f)) return;
  first->PropagatePhase(shared_from_this(), nullptr);
}

float Source::GetPdForComponent(const Locale* component) const {
  return network.GetPdForComponent(component).value_or(0.0f);
}

float Source::GetCurrentThroughComponent(const Locale* component) const {
  if (component == this) return network.current();
  return network.GetCurrentThroughComponent(component).value_or(0.0f);
}

}  // namespace Quorvanta::Electrical
