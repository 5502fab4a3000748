/*
 * Gives a voltage source its voltage, fault and phase behaviour and works out what voltage and
 * current fall to a component in its circuit. TraceNetwork walks the wiring from terminal 0 to
 * terminal 1 and folds it into a nested resistor network; if the trace hits its limits, the source
 * instead remembers which components the walk met and takes their values from the nodal solution.
 * The folded_ flag records which of the two is in force, and the lookups at the end branch on it,
 * so their answers depend on the last trace.
 */
#include "electrical/components/Source.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "electrical/SystemCalculator.h"
#include "electrical/SystemController.h"
#include "electrical/components/Switch.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/State.h"
#include "electrical/model/StateTransition.h"
#include "electrical/model/Terminal.h"
#include "electrical/network/PathWalker.h"
#include "electrical/network/TracedNetwork.h"
#include "engine/core/Log.h"

namespace Quorvanta::Electrical {

std::shared_ptr<Source> Source::WithVoltage(std::string name, float voltage) {
  auto source = Locale::New<Source>();
  source->name = std::move(name);
  // Relies on New having run Setup, which creates the pd property.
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

  // The actions are stored in the source's own states, so a shared pointer captured in them would
  // form a cycle and keep the source alive.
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
    // Nothing is written back unless a positive voltage was saved; 120 saved on entering the fault
    // becomes the pd again here.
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
  SystemController* controller = SystemController::Instance();
  // The mark on terminal 1 has to be there while the walker is built and is taken off at once, so
  // that it does not linger for other traces. From then on the end is known by its index; if the
  // walk never met terminal 1, any end is accepted.
  second->senseOut = true;
  PathWalker walker(*first);
  second->ClearSenseOut();
  // The paths through the source itself (the short way from T0 to T1) are skipped.
  const int64_t target = walker.IndexOf(second.get());
  TracedNetwork traced = TracedNetwork::Trace(
      walker, target < 0 ? TracedNetwork::kAnyEnd : static_cast<uint32_t>(target),
      [&walker, this](uint32_t i) { return walker.node(i).locale == this; }, this, false,
      TraceLimits::Current());
  traced_ = true;
  tracedWiring_ = controller ? controller->wiringGeneration : 0;
  if (traced.capped) {
    UseNodalShares(walker);
  } else if (traced.network) {
    network = std::move(*traced.network);  // moved, not copied: a long ladder nests deep
    folded_ = true;
    meshedMembers_.clear();
  }
  RedistributePd();
  return static_cast<int32_t>(traced.sensed);
}

// Reuses the network of the last trace, so a new voltage can be spread over it without walking the
// wiring again.
void Source::RedistributePd() {
  if (const std::shared_ptr<PhysicalProperty> pd = GetProperty(Measurable::pd)) {
    network.UpdateElectricalProperties(pd->GetValue());
  }
}

// A trace made at wiring generation 7 stops being current once the controller reaches 8. Without a
// controller the answer is false.
bool Source::TraceIsCurrent() const {
  const SystemController* controller = SystemController::Instance();
  return traced_ && controller != nullptr && controller->wiringGeneration == tracedWiring_;
}

bool Source::InMeshedCircuit(const Locale* component) const {
  return !folded_ && component != nullptr && meshedMembers_.count(component) != 0;
}

void Source::UseNodalShares(const PathWalker& walker) {
  folded_ = false;
  network = ResistorNetwork{};
  meshedMembers_.clear();
  // The addresses gathered here serve InMeshedCircuit for comparison; clearing the set first
  // removes components that only an earlier trace had met.
  for (size_t i = 0; i < walker.size(); ++i)
    meshedMembers_.insert(walker.node(static_cast<uint32_t>(i)).locale);
  if (!capReported_) {
    capReported_ = true;
    engine::Log::Warning("Electrical model: the circuit of source \"" + name +
                             "\" is too meshed to fold into series and parallel parts (the "
                             "trace stopped at its limits); its shares come from the nodal "
                             "solution",
                         nullptr);
  }
}

void Source::SetPhases() {
  const std::shared_ptr<PhysicalProperty> phase = GetProperty(Measurable::phase);
  const std::shared_ptr<Terminal> first = terminal(0);
  // The negated comparison turns away NaN along with 0 and negative phases.
  if (!phase || !first || !(phase->GetValue() > 0.0f)) return;
  first->PropagatePhase(shared_from_this(), nullptr);
}

float Source::GetPdForComponent(const Locale* component) const {
  if (!folded_) {
    // A component that this source's trace did not meet gets 0, even if the nodal solution holds a
    // value for it.
    return InMeshedCircuit(component)
               ? SystemCalculator::GetPdForComponent(const_cast<Locale*>(component))
               : 0.0f;
  }
  return network.GetPdForComponent(component).value_or(0.0f);
}

float Source::GetCurrentThroughComponent(const Locale* component) const {
  const auto* s = dynamic_cast<const Switch*>(component);
  if (!folded_) {
    if (!InMeshedCircuit(component)) return 0.0f;
    if (s != nullptr) return SystemCalculator::GetCurrentThroughSwitch(*s);
    // The sign is dropped, so a nodal current of -2 A is reported as 2 A.
    return std::fabs(SystemCalculator::GetCurrentThroughComponent(const_cast<Locale*>(component)));
  }
  if (component == this) return network.current();
  const std::optional<float> level = network.GetCurrentThroughComponent(component);
  // This check comes before the switch case, so a switch outside the folded network gives 0 and
  // not the current it carries in some other circuit.
  if (!level) return 0.0f;
  // A switch of this circuit carries what flows through its contacts in the present
  // nodal solution, as its current property and the readings do; the level the fold
  // puts it in holds other currents (the source's whole current, or a stale share).
  return s != nullptr ? SystemCalculator::GetCurrentThroughSwitch(*s) : *level;
}

}  // namespace Quorvanta::Electrical
