/*
 * Assembles motors and a compressor from winding loads, derived properties and state transitions.
 * The plain motor is itself one electrical component, while the others create their windings as
 * isolated children and watch the currents, and in two of them the phase shift, of those children.
 * Currents and phases drive the transitions between normal and active, and the actions attached to
 * states then adjust resistance, speed scale or pressure. Setup() must create the children first,
 * because the transitions and dependencies take hold of the children's properties, and the
 * terminal lists read the same child pointers.
 */
#include "electrical/components/Motors.h"

#include "electrical/components/Loads.h"
#include "electrical/components/OtherComponents.h"
#include "electrical/components/StateActions.h"
#include "electrical/model/CompoundProperties.h"
#include "electrical/model/DerivedProperties.h"
#include "electrical/model/DiagramTheme.h"
#include "electrical/model/StateTransition.h"
#include "electrical/model/Terminal.h"
#include "engine/runtime/Application.h"

namespace Quorvanta::Electrical {

namespace {

constexpr float kRunningCurrent = 0.01f;

// The qualified call bypasses virtual dispatch. A plain SetUpDiagramColors() would land in the
// motor's override, which calls this helper, and recurse without end. The highlight is stored last
// so that it replaces any active colour set by the base.
void ActiveHighlight(Locale& node) {
  node.Locale::SetUpDiagramColors();
  node.diagramColors.insert_or_assign(StateName::active, DiagramTheme::Highlight2());
}

std::shared_ptr<PhysicalProperty> CurrentOf(const Locale& node) {
  return node.GetProperty(Measurable::current);
}

std::shared_ptr<PhysicalProperty> PhaseOf(const std::shared_ptr<Terminal>& terminal) {
  return terminal ? terminal->GetProperty(Measurable::phase) : nullptr;
}

// A new dependent resistance owned by `winding`, in place of its own.
std::shared_ptr<DependentPhysicalProperty> ReplaceResistance(ResistiveLoad& winding) {
  // The new property starts without a dependency; the caller adds one through the returned pointer
  // if the winding is to follow something.
  auto resistance = PhysicalProperty::New<DependentPhysicalProperty>(winding.shared_from_this());
  winding.properties.insert_or_assign(Measurable::resistance, resistance);
  return resistance;
}

}  // namespace

// --- Motor

void Motor::Setup() {
  ElectricalComponent::Setup();
  auto speed = PhysicalProperty::New<TickableDependentPhysicalProperty>(shared_from_this());
  speed->AddDependency(CurrentOf(*this));
  properties.insert_or_assign(Measurable::speed, speed);
  const std::shared_ptr<State> normal = GetState(StateName::normal);
  normal->AddTransition(std::make_shared<StateTransition>(GetState(StateName::active),
                                                          ThresholdCondition::greaterThan,
                                                          kRunningCurrent, CurrentOf(*this)));
  normal->ReciprocateTransition(static_cast<int32_t>(normal->transitions.size() - 1));
  OnEnter(*this, StateName::normal, [](Motor& m) {
    // 0 stands for "nothing cached yet". Once a value is held, later returns to normal leave it
    // alone, so a motor first seen with 8 ohm goes back to 8 after each fault.
    if (m.cachedResistance != 0.0f) return;
    if (const auto r = m.GetProperty(Measurable::resistance)) m.cachedResistance = r->GetValue();
  });
  OnEnter(*this, StateName::faulted, [](Motor& m) { m.OnEnterFault(); });
  OnExit(*this, StateName::faulted, [](Motor& m) {
    if (m.cachedResistance != 0.0f) m.OnExitFault();
  });
}

void Motor::OnEnterFault() {
  const std::shared_ptr<PhysicalProperty> r = GetProperty(Measurable::resistance);
  // A resistance of 0 is left as it is, and no electrical update is requested then.
  if (!r || r->GetValue() == 0.0f) return;
  r->SetValue(kFaultedResistance);
  UpdateElectrical();
}

void Motor::OnExitFault() {
  SetPropertyValue(*this, Measurable::resistance, cachedResistance);
  UpdateElectrical();
}

std::vector<std::array<float, 2>> Motor::terminalPos() {
  return {{0.12f, 0.5f}, {0.88f, 0.5f}};
}

void Motor::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::MOTOR_NORMAL);
}

void Motor::SetUpDiagramColors() {
  ActiveHighlight(*this);
}

// --- TwoPhaseMotor

void TwoPhaseMotor::Setup() {
  Locale::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  phase1 = AddIsolatedChild<ResistiveLoad>("Start");
  phase2 = AddIsolatedChild<ResistiveLoad>("Run");
  auto phase = PhysicalProperty::New<PhaseDifference>(me);
  phase->AddDependency(PhaseOf(phase1->terminal(1)));
  phase->AddDependency(PhaseOf(phase2->terminal(1)));
  properties.insert_or_assign(Measurable::phase, phase);
  properties.insert_or_assign(Measurable::resistance, PhysicalProperty::New(me, 0.0f));
  ReplaceResistance(*phase1);
  ReplaceResistance(*phase2);
  auto speed = PhysicalProperty::New<TickableDependentPhysicalProperty>(me);
  properties.insert_or_assign(Measurable::speed, speed);
  // Locale::Setup() is used here rather than the electrical component's, so the active and faulted
  // states are added by hand before transitions and actions refer to them.
  AddState(StateName::active);
  AddState(StateName::faulted);

  // Conditions for starting are stricter than those for staying on, which keeps the motor from
  // flickering around one threshold. At a shift of 30 degrees a standing motor stays still, while
  // a running one keeps running.
  auto start = std::make_shared<StateTransitionMultiAND>(GetState(StateName::active));
  start->AddCondition(phase, 45.0f, ThresholdCondition::greaterThan);
  start->AddCondition(CurrentOf(*phase1), kRunningCurrent, ThresholdCondition::greaterThan);
  start->AddCondition(CurrentOf(*phase2), kRunningCurrent, ThresholdCondition::greaterThan);
  GetState(StateName::normal)->AddTransition(start);
  // The start winding's current is left out on purpose of the list: that winding may lose its
  // current once the motor runs without stopping it.
  auto stop = std::make_shared<StateTransitionMultiOR>(GetState(StateName::normal));
  stop->AddCondition(phase, 20.0f, ThresholdCondition::lessOrEqual);
  stop->AddCondition(CurrentOf(*phase2), kRunningCurrent, ThresholdCondition::lessOrEqual);
  GetState(StateName::active)->AddTransition(stop);

  OnEnter(*this, StateName::faulted, [](TwoPhaseMotor& m) {
    // Scaled in place with no cached copy: 5 ohm becomes 50000 and the exit action brings it back
    // to about 5. A value written during the fault is scaled down as well, and 0 stays 0.
    if (const auto r = m.GetProperty(Measurable::resistance)) r->SetValue(r->GetValue() * 1e4f);
    m.UpdateElectrical();
  });
  OnExit(*this, StateName::faulted, [](TwoPhaseMotor& m) {
    if (const auto r = m.GetProperty(Measurable::resistance)) r->SetValue(r->GetValue() * 1e-4f);
    m.UpdateElectrical();
  });
  OnEnter(*this, StateName::normal, [](TwoPhaseMotor& m) {
    if (!engine::Application::isPlaying()) return;
    const auto s = m.GetProperty<TickableDependentPhysicalProperty>(Measurable::speed);
    if (!s) return;
    // Only a positive scale is remembered, so entering normal again with the scale already at 0
    // does not wipe the saved one. A scale of 30 is cached, set to 0, and put back by the exit
    // action below.
    if (s->scaleFactor() > 0.0f) m.cachedScalingFactor = s->scaleFactor();
    s->scaleFactor(0.0f);
  });
  // Runs on leaving normal for whichever state comes next, so a fault restores the scale too.
  OnExit(*this, StateName::normal, [](TwoPhaseMotor& m) {
    if (!engine::Application::isPlaying()) return;
    const auto s = m.GetProperty<TickableDependentPhysicalProperty>(Measurable::speed);
    if (s && m.cachedScalingFactor > 0.0f) s->scaleFactor(m.cachedScalingFactor);
  });
}

// The windings are dereferenced unchecked, so Setup() must have run before this is called.
std::vector<std::shared_ptr<Terminal>> TwoPhaseMotor::allTerminals() {
  return {phase1->terminal(1), phase1->terminal(0), phase2->terminal(0), phase2->terminal(1)};
}

std::vector<std::array<float, 2>> TwoPhaseMotor::terminalPos() {
  return {{0.1f, 0.5f}, {0.85f, 0.69f}, {0.85f, 0.31f}, {0.5f, 0.5f}};
}

void TwoPhaseMotor::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::TWOPHASEMOTOR_NORMAL);
}

void TwoPhaseMotor::SetUpDiagramColors() {
  ActiveHighlight(*this);
}

// --- ThreePhaseWyeMotor

void ThreePhaseWyeMotor::Setup() {
  Locale::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  phase1 = AddIsolatedChild<ResistiveLoad>("Phase 1");
  phase2 = AddIsolatedChild<ResistiveLoad>("Phase 2");
  phase3 = AddIsolatedChild<ResistiveLoad>("Phase 3");
  // Both connections meet at phase 1's first terminal, which joins all three windings in one star
  // point.
  phase1->terminal(0)->ConnectTo(phase2->terminal(0));
  phase3->terminal(0)->ConnectTo(phase1->terminal(0));
  const std::shared_ptr<ResistiveLoad> windings[] = {phase1, phase2, phase3};
  static const char* const kLines[] = {"L1", "L2", "L3"};
  for (size_t i = 0; i < 3; ++i) {
    windings[i]->terminal(0)->name = "NC";
    windings[i]->terminal(1)->name = kLines[i];
  }
  // The windings depend on this very object. To change their resistance, set its value; putting
  // another property in the map would leave them following this one.
  auto resistance = PhysicalProperty::New(me, 0.0f);
  properties.insert_or_assign(Measurable::resistance, resistance);
  properties.insert_or_assign(Measurable::speed,
                              PhysicalProperty::New<TickableDependentPhysicalProperty>(me));
  for (const auto& winding : windings)
    ReplaceResistance(*winding)->AddDependency(resistance);
  auto phase = PhysicalProperty::New<PhaseDifference>(me);
  for (const auto& winding : windings)
    phase->AddDependency(PhaseOf(winding->terminal(1)));
  properties.insert_or_assign(Measurable::phase, phase);
  AddState(StateName::active);
  AddState(StateName::faulted);

  // Starting needs every condition, stopping just one. Both sides compare strictly, so at exactly
  // 45 degrees or exactly 0.01 A neither that start condition nor its stop counterpart holds, and
  // the motor keeps its state unless another condition stops it.
  auto start = std::make_shared<StateTransitionMultiAND>(GetState(StateName::active));
  start->AddCondition(phase, 45.0f, ThresholdCondition::greaterThan);
  for (const auto& winding : windings)
    start->AddCondition(CurrentOf(*winding), kRunningCurrent, ThresholdCondition::greaterThan);
  GetState(StateName::normal)->AddTransition(start);
  auto stop = std::make_shared<StateTransitionMultiOR>(GetState(StateName::normal));
  stop->AddCondition(phase, 45.0f, ThresholdCondition::lessThan);
  for (const auto& winding : windings)
    stop->AddCondition(CurrentOf(*winding), kRunningCurrent, ThresholdCondition::lessThan);
  GetState(StateName::active)->AddTransition(stop);
}

std::vector<std::shared_ptr<Terminal>> ThreePhaseWyeMotor::allTerminals() {
  return {phase1->terminal(1), phase2->terminal(1), phase3->terminal(1)};
}

std::vector<std::array<float, 2>> ThreePhaseWyeMotor::terminalPos() {
  return {{0.33f, 0.77f}, {0.8f, 0.5f}, {0.36f, 0.2f}};
}

void ThreePhaseWyeMotor::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::THREEPHASEMOTOR_NORMAL);
}

void ThreePhaseWyeMotor::SetUpDiagramColors() {
  ActiveHighlight(*this);
}

// --- DigitalCompressor

void DigitalCompressor::Setup() {
  Locale::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  motorPhase1 = AddIsolatedChild<ResistiveLoad>("Phase1");
  motorPhase2 = AddIsolatedChild<ResistiveLoad>("Phase2");
  motorPhase3 = AddIsolatedChild<ResistiveLoad>("Phase3");
  lowSide = AddIsolatedChild<PressurizedRegion>("Low");
  highSide = AddIsolatedChild<PressurizedRegion>("High");
  pev = AddIsolatedChild<ResistiveLoad>("PEV");

  // Made directly, without the bookkeeping AddState attaches.
  auto active = std::make_shared<State>();
  active->name = StateName::active;
  active->locale = me;
  states.insert_or_assign(StateName::active, active);

  const std::shared_ptr<State> normal = GetState(StateName::normal);
  auto start = std::make_shared<StateTransitionMultiAND>(active);
  // The threshold is 0 here, not kRunningCurrent: 0.005 A in each of the three windings starts the
  // compressor, though it would leave the other motors standing.
  for (const auto& winding : {motorPhase1, motorPhase2, motorPhase3})
    start->AddCondition(CurrentOf(*winding), 0.0f, ThresholdCondition::greaterThan);
  normal->AddTransition(start);
  normal->ReciprocateTransition(static_cast<int32_t>(normal->transitions.size() - 1));

  auto speed = PhysicalProperty::New<TickableDependentPhysicalProperty>(me);
  properties.insert_or_assign(Measurable::speed, speed);
  // Values flow from speed to the latched pressure and on to both regions: a latched 40 reads as
  // 40 on the high side and -40 on the low side.
  auto pressure = PhysicalProperty::New<LatchingDependentPhysicalProperty>(me);
  pressure->AddDependency(speed);
  properties.insert_or_assign(Measurable::pressure, pressure);
  auto high = PhysicalProperty::New<DependentPhysicalProperty>(std::shared_ptr<Locale>(highSide));
  high->AddDependency(pressure);
  auto low = PhysicalProperty::New<DependentPhysicalProperty>(std::shared_ptr<Locale>(lowSide));
  low->AddDependency(pressure);
  low->SetConstants({-1.0f});
  highSide->properties.insert_or_assign(Measurable::pressure, high);
  lowSide->properties.insert_or_assign(Measurable::pressure, low);

  // Fires when the valve leaves normal, whether it becomes active or faulted. The pressure has to
  // be cached before it is cleared, or the restore on the next start would have nothing to work
  // with.
  OnExitOf(*this, *pev, StateName::normal, [](DigitalCompressor& c) {
    const auto p = c.GetProperty(Measurable::pressure);
    if (!p) return;
    c.cachedPressure = p->GetValue();
    p->SetValue(0.0f);
  });
  OnEnter(*this, StateName::active, [](DigitalCompressor& c) {
    const StateName valve = c.pev->currentState;
    // A cached 0 means there is nothing to restore. With the valve active or faulted the pressure
    // stays dropped, since writing it back would undo the unloading while the valve still calls
    // for it.
    if (c.cachedPressure == 0.0f || valve == StateName::active || valve == StateName::faulted) {
      return;
    }
    if (const auto p = c.GetProperty(Measurable::pressure)) p->SetValue(c.cachedPressure);
  });
}

}  // namespace Quorvanta::Electrical
