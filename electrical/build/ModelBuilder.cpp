/*
 * Turns a parsed definition into the controller's live model in passes that build on each other.
 * Records become nodes with their properties, states and transitions; the finished node list then
 * gets its GUIDs and is sorted into the analysed lists; wires, state couplings and property
 * dependencies are resolved against it; last come the node numbering, the solve and the source
 * traces. The controller holds the shared state: its lists are appended to, so they must be empty
 * at the start. Entries that cannot be resolved are skipped without stopping the build.
 */
#include "electrical/build/ModelBuilder.h"

#include <algorithm>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "electrical/ElectricalTypes.h"
#include "electrical/SystemController.h"
#include "electrical/components/Modulators.h"
#include "electrical/components/Source.h"
#include "electrical/controller/ApplianceController.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/model/CompoundProperties.h"
#include "electrical/model/DerivedProperties.h"
#include "electrical/model/State.h"
#include "electrical/model/StateTransition.h"
#include "electrical/model/Terminal.h"
#include "electrical/parametric/LocaleOperation.h"
#include "electrical/parametric/ParametricLocale.h"

namespace Quorvanta::Electrical {

namespace {

// Records store the bare class name, while Locale::Create is given the name with this prefix.
constexpr const char* kNodeNamespace = "Quorvanta.Electrical.";

// A new property of definition kind `type` (0 plain holding `value`, 1 dependent,
// 2 tickable, 3 equilibrated, 4 inverse, 5 cumulative); null for any other kind.
std::shared_ptr<PhysicalProperty> MakeProperty(const std::shared_ptr<Locale>& node, int32_t type,
                                               float value) {
  switch (type) {
    case 0:
      return PhysicalProperty::New(node, value);
    case 1:
      return PhysicalProperty::New<DependentPhysicalProperty>(node);
    case 2:
      return PhysicalProperty::New<TickableDependentPhysicalProperty>(node);
    case 3:
      return PhysicalProperty::New<EquilibratedDependentPhysicalProperty>(node);
    case 4:
      return PhysicalProperty::New<InverseDependentPhysicalProperty>(node);
    case 5:
      return PhysicalProperty::New<CumulativeDependentPhysicalProperty>(node);
    default:
      return nullptr;
  }
}

// Puts one recorded property on a node whose class may already have made its own property of that
// kind. An unknown name or kind number leaves the node as it was.
void ApplyProperty(const std::shared_ptr<Locale>& node, const PropertyDatum& datum) {
  const std::optional<Measurable> kind = ParseMeasurable(datum.name);
  if (!kind) return;
  const std::shared_ptr<PhysicalProperty> made = MakeProperty(node, datum.type, datum.value);
  if (!made) return;
  const std::shared_ptr<PhysicalProperty> existing = node->GetProperty(*kind);
  // A kind the node lacks is only added. The constant hand-over and ReplaceProperty further down
  // are reached only for a kind it already had.
  if (!existing) {
    node->properties.insert_or_assign(*kind, made);
    return;
  }
  // typeid compares the exact classes, so a dependent property does not pass for a plain one
  // although it derives from it. A plain property on the node and a record of kind 1 differ, and
  // the new object takes its place; with kind 0 on both sides only the value is written, so
  // pointers already held to the node's property stay good. The object in `made` is then dropped.
  if (typeid(*existing) != typeid(*made)) {
    node->properties.insert_or_assign(*kind, made);
  } else if (typeid(*existing) == typeid(PhysicalProperty)) {
    existing->SetValue(datum.value);
  }  // the same dependent kind: the node's own property stays
  // The property is looked up again, not taken from `existing`, because the branch above may just
  // have replaced that object.
  if (*kind == Measurable::constant) {
    if (auto modulator = std::dynamic_pointer_cast<ScalingModulator>(node))
      modulator->SetConstant(node->GetProperty(Measurable::constant));
  }
  node->ReplaceProperty(*kind);
}

// The node's property named `name`, or null.
std::shared_ptr<PhysicalProperty> PropertyNamed(const Locale& node, const std::string& name) {
  const std::optional<Measurable> kind = ParseMeasurable(name);
  return kind ? node.GetProperty(*kind) : nullptr;
}

// As PropertyNamed; for a parametric node also an input or output by name.
std::shared_ptr<PhysicalProperty> TransitionProperty(const Locale& node, const std::string& name) {
  // The node's own property wins when an input or output has the same name.
  if (auto property = PropertyNamed(node, name)) return property;
  if (const auto* parametric = dynamic_cast<const ParametricLocale*>(&node))
    return parametric->TermProperty(name);
  return nullptr;
}

// Constants and inputs (shared with the record), then the outputs with their equations.
void ApplyParametric(ParametricLocale& node, const ParametricLocaleDatum& record) {
  // Whatever constants the node already holds are dropped first, so that it ends up with exactly
  // the non-null ones of the record.
  node.constants.clear();
  for (const auto& constant : record.constants) {
    if (constant) node.constants.push_back(constant);
  }
  std::vector<std::shared_ptr<LocaleInput>> inputs;
  for (const auto& input : record.inputs) {
    if (input) inputs.push_back(input);
  }
  node.inputs(std::move(inputs));
  std::vector<std::shared_ptr<LocaleOutput>> outputs;
  // Iterated by reference because each output is given the address of its datum, which is read
  // again below for the equation. With a loop copy that address would dangle.
  for (const auto& datum : record.outputs)
    outputs.push_back(std::make_shared<LocaleOutput>(datum.name, datum.propertyType, &datum));
  node.outputs(outputs);
  // Parsed once all outputs exist, so that an equation may name another output.
  for (const auto& output : outputs)
    node.SetEquation(*output, output->datum->equation);
}

// A state's equation overrides, then one refresh of every output, on each entry.
void ApplyEquationOverrides(ParametricLocale& node, State& state,
                            const std::vector<LocaleEquationOverride>& overrides) {
  // The handlers are stored in a state of this same node, so a strong pointer in them would keep
  // the node alive through itself.
  const std::weak_ptr<Locale> weak = node.shared_from_this();
  for (const auto& change : overrides) {
    // The override is captured by copy, so the handler does not depend on the list passed in.
    state.OnEnterState.Add([weak, change] {
      auto self = std::dynamic_pointer_cast<ParametricLocale>(weak.lock());
      if (!self) return;
      if (auto output = self->OutputNamed(change.outputName))
        self->SetEquation(*output, change.equation);
    });
  }
  state.OnEnterState.Add([weak] {
    if (auto self = std::dynamic_pointer_cast<ParametricLocale>(weak.lock()))
      self->RefreshOutputs();
  });
}

// Adds one recorded transition to its start state. A name that does not parse, or a state or
// property the node lacks, drops the record silently, so the states, properties and outputs must
// exist before this runs.
void ApplyTransition(const Locale& node, const StateTransitionDatum& datum) {
  const std::optional<StateName> fromName = ParseStateName(datum.frm);
  const std::optional<StateName> toName = ParseStateName(datum.to);
  const std::optional<ThresholdCondition> condition = ParseThresholdCondition(datum.condition);
  if (!fromName || !toName || !condition) return;
  const std::shared_ptr<State> from = node.GetState(*fromName);
  const std::shared_ptr<State> to = node.GetState(*toName);
  if (!from || !to) return;
  std::shared_ptr<PhysicalProperty> compared;
  // A timed transition compares nothing: `compared` stays null, and the duplicate check below then
  // matches null with null.
  if (*condition != ThresholdCondition::timed) {
    compared = TransitionProperty(node, datum.property);
    if (!compared) return;
  }
  std::shared_ptr<PhysicalProperty> threshold;
  // A named metric property makes the threshold a live value instead of the fixed metric. If it is
  // not found the transition is dropped; the fixed number is not used in its stead.
  if (!datum.metricProperty.empty()) {
    threshold = TransitionProperty(node, datum.metricProperty);
    if (!threshold) return;
  }
  // A transition the node type (or an earlier record) already makes stays as it is.
  for (const auto& existing : from->transitions) {
    // Only the target state and the compared property decide a match, not the condition or metric.
    // After a transition to the same state on the same property, a second one with another
    // threshold is not added.
    if (existing && existing->toState.lock() == to && existing->property == compared) return;
  }
  if (threshold) {
    from->AddTransition(
        std::make_shared<StateTransitionDualProperty>(to, *condition, 0.0f, compared, threshold));
    return;
  }
  from->AddTransition(std::make_shared<StateTransition>(to, *condition, datum.metric, compared));
  // The index passed is that of the last transition in the list, the one just added.
  if (datum.reciprocal)
    from->ReciprocateTransition(static_cast<int32_t>(from->transitions.size() - 1));
}

// Adds `node` (a component or source) and its terminals to the analysed lists.
void AddAnalysed(SystemController& controller, const std::shared_ptr<Locale>& node) {
  auto* component = dynamic_cast<ElectricalComponent*>(node.get());
  // Children of a container that are not electrical are left out here.
  if (component == nullptr) return;
  (node->isSource() ? controller.allSources : controller.allComponents).push_back(node);
  for (const auto& t : component->allTerminals()) {
    if (t) controller.allTerminals.push_back(t);
  }
}

// A top-level component or source is analysed itself; any other node is a container
// whose direct children are (deeper descendants are not).
void SortForAnalysis(SystemController& controller, const std::shared_ptr<Locale>& top) {
  // The inner component is what gets analysed, so it goes into the list instead of the wrapper,
  // while the terminals are taken from the wrapper.
  if (auto* pec = dynamic_cast<ParametricElectricalComponent*>(top.get())) {
    if (!pec->electricalComponent) return;  // refused: no resistance output
    controller.allComponents.push_back(pec->electricalComponent);
    for (const auto& t : pec->allTerminals()) {
      if (t) controller.allTerminals.push_back(t);
    }
    return;
  }
  if (dynamic_cast<ElectricalComponent*>(top.get()) != nullptr) {
    AddAnalysed(controller, top);
    return;
  }
  for (const auto& child : std::vector<std::shared_ptr<Locale>>(top->children)) {
    if (child) AddAnalysed(controller, child);
  }
}

}  // namespace

// Returns true when a ground wire was added and the caller must build again; the sources are then
// untraced and the appliance controller is not set up. False means the build went through to its
// end.
bool ModelBuilder::MakeSystem(SystemController& controller, SystemDefinition& definition) {
  EnsureElectricalTypes();
  // Sized from the definition: every record makes at most one top-level node, and a
  // component or source two terminals, so the lists grow once.
  const size_t records = definition.locales.size() + definition.parametricLocales.size();
  controller.locales.reserve(records);
  controller.allComponents.reserve(records);
  controller.allTerminals.reserve(2 * records);
  // The full type name is remade only when the type changes from the record before.
  std::string fullName = kNodeNamespace;
  const size_t prefix = fullName.size();
  // Walked by position over the records present at the start, without copying the list:
  // a copy of a large model's list is one large allocation, and the allocator answers
  // that by merging every small block the previous model freed, which the new nodes
  // would otherwise reuse as they are.
  const size_t plainRecords = definition.locales.size();
  for (size_t i = 0; i < plainRecords && i < definition.locales.size(); ++i) {
    // Holding the record by shared pointer keeps it alive for this pass even if the definition's
    // list changes meanwhile.
    const std::shared_ptr<LocaleDatum> record = definition.locales[i];
    if (!record) continue;
    // The prefix is 21 characters long, so the comparison starts at position 21. Going from
    // "Source" to "Terminal", the string is cut back to 21 characters and the new type appended; a
    // run of equal types leaves it untouched.
    if (fullName.compare(prefix, std::string::npos, record->type) != 0) {
      fullName.resize(prefix);
      fullName += record->type;
    }
    // A type that names no node class is skipped; the later nodes move up one place.
    const std::shared_ptr<Locale> node = Locale::Create(fullName);
    if (node) AddNewLocale(controller, node, *record);
  }
  for (const auto& record : definition.parametricLocales) {
    if (!record) continue;
    const std::string type = record->isPEC ? "ParametricElectricalComponent" : "ParametricLocale";
    if (const std::shared_ptr<Locale> node = Locale::Create(kNodeNamespace + type)) {
      AddNewLocale(controller, node, *record);
    }
  }
  controller.onLocalesBuilt.Raise();

  // Counted after the event, so top-level nodes added by a listener take part too, while nodes
  // added during the loop do not. The second bound covers a list that shrinks.
  const size_t topCount = controller.locales.size();
  for (size_t position = 0; position < topCount && position < controller.locales.size();
       ++position) {
    const std::shared_ptr<Locale> top = controller.locales[position];
    if (!top) continue;
    // Needs the position in the finished list, so it cannot be done when a node is added: a later
    // plain node may still move the parametric ones up.
    top->InitializeGuid(position);
    // An ignored node can still be referenced and wired, but it enters none of the analysed lists.
    if (!top->MNAignore) SortForAnalysis(controller, top);
  }

  // Wires and state couplings, from the last to the first.
  for (size_t i = definition.localeConnections.size(); i-- > 0;) {
    LocaleConnection& connection = definition.localeConnections[i];
    const std::shared_ptr<Locale> finish =
        controller.GetLocale(connection.finish, connection.FinishGuid());
    const std::shared_ptr<Locale> start =
        controller.GetLocale(connection.start, connection.StartGuid());
    connection.startLocale = start;
    connection.finishLocale = finish;
    // The GUID found is written back to the definition, so an end recorded only by index path can
    // be found by GUID in a later build. This happens even if the other end is missing.
    if (finish) connection.FinishGuid(finish->guid);
    if (start) connection.StartGuid(start->guid);
    if (!start || !finish) continue;
    if (connection.isEntanglement) {
      EntangleLocaleStates(start, finish);
    } else {
      ConnectLocales(start, finish);
    }
  }
  // The result is not used: a connection that cannot be made does not hold back the ones after it.
  for (auto& connection : definition.propertyConnections)
    MakePropertyConnection(controller, connection);

  controller.MakeGraph();
  // In authoring, a source that reaches no ground gets a ground wire and the build
  // starts again.
  const bool solved = controller.AnalyzeNetwork();
  // ResolveSources runs only if a part was unsolved or ungrounded, and it returns false while
  // playing, so the build then goes on with the circuit as it is. Returning before the traces
  // avoids tracing a model that is about to be dropped.
  if ((!solved || controller.ungroundedParts > 0) && controller.ResolveSources()) return true;
  // Traced after the solve, because a source whose trace hits the limits takes its shares from the
  // nodal solve.
  for (const auto& node : std::vector<std::shared_ptr<Locale>>(controller.allSources)) {
    if (auto source = std::dynamic_pointer_cast<Source>(node)) source->TraceNetwork();
  }
  BuildApplianceController(definition);
  return false;
}

// Ensure is not called for a definition without controller states.
void ModelBuilder::BuildApplianceController(SystemDefinition& definition) {
  if (!definition.controller || definition.controller->states.empty()) return;
  if (ApplianceController* board = ApplianceController::Ensure())
    board->Init(definition.controller->states);
}

// Fills a fresh node from its record and places it in the top-level list, keeping all plain nodes
// ahead of the parametric ones.
void ModelBuilder::AddNewLocale(SystemController& controller, const std::shared_ptr<Locale>& node,
                                const LocaleDatum& record) {
  if (!node) return;
  node->guid = record.Guid();
  // Without recorded child GUIDs the node keeps the ones it has.
  if (!record._childGuids.empty()) node->childrenGuids = record.ChildGuids();
  node->name = record.name;
  node->MNAignore = record.MNAignore;
  for (const auto& datum : record.propertyValues)
    ApplyProperty(node, datum);
  // Both casts must succeed: a plain record that names a parametric class gets no constants,
  // inputs or outputs from here.
  auto* parametric = dynamic_cast<ParametricLocale*>(node.get());
  const auto* parametricRecord = dynamic_cast<const ParametricLocaleDatum*>(&record);
  if (parametric != nullptr && parametricRecord != nullptr)
    ApplyParametric(*parametric, *parametricRecord);
  for (const auto& datum : record.states) {
    const std::shared_ptr<State> state = node->AddState(datum.stateName);
    if (parametric != nullptr && !datum.equationOverrides.empty())
      ApplyEquationOverrides(*parametric, *state, datum.equationOverrides);
    // Fewer than two coordinates leave the state's editor position unchanged.
    if (datum.cachedEditorPosition.size() >= 2) {
      state->cachedEditorPosition =
          engine::Vector3(datum.cachedEditorPosition[0], datum.cachedEditorPosition[1], 0.0f);
    }
  }
  // Runs after the whole state loop, so that a transition may lead to a state listed later than
  // its own.
  for (const auto& datum : record.stateTransitions)
    ApplyTransition(*node, datum);

  auto& top = controller.locales;
  // Because plain nodes stay in front, looking at the last node is enough to know whether
  // appending keeps the order. With A, B, P in the list and P parametric, a plain C is inserted
  // before P, giving A, B, C, P, and P's index goes from 2 to 3.
  if (node->isParametric() || top.empty() || (top.back() && !top.back()->isParametric())) {
    top.push_back(node);
  } else {
    const auto firstParametric =
        std::find_if(top.begin(), top.end(),
                     [](const std::shared_ptr<Locale>& l) { return l && l->isParametric(); });
    top.insert(firstParametric, node);
  }
}

// Wires two terminals together; a null or any other kind of node is ignored.
void ModelBuilder::ConnectLocales(const std::shared_ptr<Locale>& a,
                                  const std::shared_ptr<Locale>& b) {
  if (!std::dynamic_pointer_cast<Terminal>(a) || !std::dynamic_pointer_cast<Terminal>(b)) return;
  a->ConnectTo(b);
  SystemController* controller = SystemController::Instance();
  // During a build systemReady is false, so wires made there start no rebuild of their own and
  // MakeSystem numbers the circuit once after the last one. On a running model the new wire asks
  // for a network rebuild.
  if (controller != nullptr && controller->systemReady) controller->UpdateNetworks();
}

// The coupling runs one way, from master to slave, and covers only the states both have at the
// time of this call.
void ModelBuilder::EntangleLocaleStates(const std::shared_ptr<Locale>& master,
                                        const std::shared_ptr<Locale>& slave) {
  if (!master || !slave) return;
  const std::weak_ptr<Locale> weakSlave = slave;
  for (const auto& [stateName, state] : master->states) {
    if (!state || !slave->GetState(stateName)) continue;
    // The weak pointer lets the follower be destroyed before the master. The name is copied into
    // the handler, so it does not refer to the map entry.
    state->OnEnterState.Add([weakSlave, name = stateName] {
      const std::shared_ptr<Locale> follower = weakSlave.lock();
      // A follower already in the state is not asked to enter it again.
      if (follower && follower->currentState != name) follower->TransitionToState(name);
    });
  }
}

// Makes the sink's property depend on the source's. Only a dependent property can be a sink, and
// both are looked up among the nodes' own properties, not among parametric inputs or outputs. A
// false return can still leave the GUIDs found so far written to the connection.
bool ModelBuilder::MakePropertyConnection(SystemController& controller,
                                          PropertyConnection& connection) {
  const std::shared_ptr<Locale> sink =
      controller.GetLocale(connection.sinkLocale, connection.SinkLocaleGuid());
  if (!sink) return false;
  connection.SinkLocaleGuid(sink->guid);
  const auto sinkProperty = std::dynamic_pointer_cast<DependentPhysicalProperty>(
      PropertyNamed(*sink, connection.sinkName));
  if (!sinkProperty) return false;
  const std::shared_ptr<Locale> source =
      controller.GetLocale(connection.sourceLocale, connection.SourceLocaleGuid());
  if (!source) return false;
  connection.SourceLocaleGuid(source->guid);
  const std::shared_ptr<PhysicalProperty> sourceProperty =
      PropertyNamed(*source, connection.sourceName);
  if (!sourceProperty) return false;

  const auto& sources = sinkProperty->dependentOn;
  // A dependency that already exists is not added twice, but the constants below are still
  // applied.
  if (std::find(sources.begin(), sources.end(), sourceProperty) == sources.end() &&
      !sinkProperty->AddDependency(sourceProperty)) {
    return false;  // a cycle (logged)
  }
  // With no constants the connection counts as made, and those the property already has stay.
  if (connection.constants.empty()) return true;
  const auto last = static_cast<int32_t>(sinkProperty->dependentOn.size()) - 1;
  if (auto cumulative =
          std::dynamic_pointer_cast<CumulativeDependentPhysicalProperty>(sinkProperty)) {
    // This kind takes one constant per source, so only the first of the list is used.
    cumulative->SetConstants(connection.constants.front(), last);
    return true;
  }
  if (auto equilibrated =
          std::dynamic_pointer_cast<EquilibratedDependentPhysicalProperty>(sinkProperty)) {
    return equilibrated->SetConstants(connection.constants, last);
  }
  // The remaining dependent kinds take the whole list at once, not tied to the position of one
  // source.
  return sinkProperty->SetConstants(connection.constants);
}

}  // namespace Quorvanta::Electrical
