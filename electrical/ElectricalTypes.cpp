/*
 * Describes the electrical model to the engine's type registry: enumerations, the records of a
 * definition, runtime node classes and scene components, each with the names by which it can be
 * found. One registrar at the end calls RegisterElectricalTypes, which runs the group functions in
 * turn on the same registry. Enumerations come first, and a base registered here comes before the
 * types that name it. The strings are separate from the C++ names, so renaming a member does not
 * change its registered name, and a new member stays unknown to the registry until it is added
 * here.
 */
#include "electrical/ElectricalTypes.h"

#include "core/SystemModule.h"
#include "electrical/ElectricalEnums.h"
#include "electrical/SystemController.h"
#include "electrical/WiringDiagramIconNames.h"
#include "electrical/components/CatalogueTypes.h"
#include "electrical/components/ConstantCurrentSource.h"
#include "electrical/components/ElectricalComponent.h"
#include "electrical/components/SolarModule.h"
#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/components/VoltageControlledSource.h"
#include "electrical/controller/ApplianceController.h"
#include "electrical/definition/ControllerRecords.h"
#include "electrical/definition/EMSInit.h"
#include "electrical/definition/EMSPrefabInstance.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/initial/FaultOnScenarioParameter.h"
#include "electrical/model/Locale.h"
#include "electrical/model/LocaleParameter.h"
#include "electrical/model/LocaleSelector.h"
#include "electrical/model/Terminal.h"
#include "electrical/parametric/ParametricLocale.h"
#include "electrical/views/StateOrPropertyView.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::Electrical {

namespace {

// A string built at start-up. Objects of one file are initialised in the order they are defined,
// so this must stay above the registrar at the end, which uses it through the functions below.
const std::string kNs = "Quorvanta.Electrical.";

// Pairs each enumerator with a text and puts it under the name of its enumeration, so equal texts
// such as "timed" in two enumerations do not clash.
void RegisterEnums(engine::Registry& r) {
  const std::string m = kSystemModule;
  // The texts repeat the name table in ElectricalEnums.cpp. A new kind has to be added to the
  // enumeration, to that table and its size, and here, or the parser and the registry will
  // disagree on which names exist.
  engine::RegisterEnum<Measurable>(kNs + "Measurable", m, r)
      .Value("potential", Measurable::potential)
      .Value("pd", Measurable::pd)
      .Value("current", Measurable::current)
      .Value("resistance", Measurable::resistance)
      .Value("capacitance", Measurable::capacitance)
      .Value("phase", Measurable::phase)
      .Value("pressure", Measurable::pressure)
      .Value("temperature", Measurable::temperature)
      .Value("intensity", Measurable::intensity)
      .Value("speed", Measurable::speed)
      .Value("frequency", Measurable::frequency)
      .Value("position", Measurable::position)
      .Value("volume", Measurable::volume)
      .Value("constant", Measurable::constant)
      .Value("power", Measurable::power);
  // These texts also match the state table behind ParseStateName and must change together with it.
  engine::RegisterEnum<StateName>(kNs + "StateName", m, r)
      .Value("normal", StateName::normal)
      .Value("active", StateName::active)
      .Value("faulted", StateName::faulted)
      .Value("isolated", StateName::isolated)
      .Value("unsealed", StateName::unsealed)
      .Value("intermediate", StateName::intermediate);
  engine::RegisterEnum<ThresholdCondition>(kNs + "ThresholdCondition", m, r)
      .Value("manual", ThresholdCondition::manual)
      .Value("equal", ThresholdCondition::equal)
      .Value("notEqual", ThresholdCondition::notEqual)
      .Value("greaterThan", ThresholdCondition::greaterThan)
      .Value("lessThan", ThresholdCondition::lessThan)
      .Value("greaterOrEqual", ThresholdCondition::greaterOrEqual)
      .Value("lessOrEqual", ThresholdCondition::lessOrEqual)
      .Value("timed", ThresholdCondition::timed);
  using C = ControllerThresholdConditionType;
  // Apart from ThresholdCondition: this one belongs to the controller's transitions and also
  // covers state changes and counters. It has no "or equal" forms, so values cannot be carried
  // over from one enumeration to the other by number.
  engine::RegisterEnum<C>(kNs + "ControllerThresholdConditionType", m, r)
      .Value("propertyValueLess", C::propertyValueLess)
      .Value("propertyValueGreater", C::propertyValueGreater)
      .Value("propertyValueEqual", C::propertyValueEqual)
      .Value("stateEntry", C::stateEntry)
      .Value("stateExit", C::stateExit)
      .Value("timed", C::timed)
      .Value("counterValueLess", C::counterValueLess)
      .Value("counterValueGreater", C::counterValueGreater)
      .Value("counterValueEqual", C::counterValueEqual);
  using A = StateEntryActionType;
  // The kinds of a controller's state entry action. Three of the five work on counters, which do
  // not appear among the EMSInit actions below.
  engine::RegisterEnum<A>(kNs + "StateEntryActionType", m, r)
      .Value("changeLocaleState", A::changeLocaleState)
      .Value("changePropertyValue", A::changePropertyValue)
      .Value("incrementCounter", A::incrementCounter)
      .Value("decrementCounter", A::decrementCounter)
      .Value("setCounter", A::setCounter);
  // The kinds of an initial action. Connections can be made and broken here, which the
  // controller's entry actions above have no kind for.
  engine::RegisterEnum<EMSInitActionType>(kNs + "EMSInitActionType", m, r)
      .Value("setState", EMSInitActionType::setState)
      .Value("setPropertyValue", EMSInitActionType::setPropertyValue)
      .Value("makeConnection", EMSInitActionType::makeConnection)
      .Value("breakConnection", EMSInitActionType::breakConnection);
  // Registered without the namespace prefix, unlike the enumerations above, so a lookup has to use
  // the bare name.
  auto icons = engine::RegisterEnum<WiringDiagramIconEnum>("WiringDiagramIconEnum", m, r);

  // The number is the position in the name table, so that table must list the icons in the order
  // of the enumeration: the first name gets 0 (BURNER_NORMAL) and the fifth gets 4 (CLOSEDSWITCH).
  // A name left out in the middle would shift every later icon by one.
  int32_t number = 0;
  for (std::string_view iconName : kWiringDiagramIconNames)
    icons.Value(std::string(iconName), static_cast<WiringDiagramIconEnum>(number++));
}

// Registers the records that describe a node: its properties, states, transitions and, for
// parametric nodes, its constants, inputs and outputs. The parts come before the node records that
// list them.
void RegisterLocaleRecords(engine::Registry& r) {
  const std::string m = kSystemModule;
  // The member pointer fixes the field's type at compile time, while the text is the key it is
  // found by. The registered keys equal the member names, leading underscores included.
  engine::RegisterStruct<PropertyDatum>(kNs + "PropertyDatum", m, r)
      .Field("name", &PropertyDatum::name)
      .Field("value", &PropertyDatum::value)
      .Field("type", &PropertyDatum::type);
  engine::RegisterStruct<LocaleEquationOverride>(kNs + "LocaleEquationOverride", m, r)
      .Field("outputName", &LocaleEquationOverride::outputName)
      .Field("equation", &LocaleEquationOverride::equation);
  // The overrides belong to a state, not to the node, so one output can have a different equation
  // in each state.
  engine::RegisterStruct<LocaleStateDatum>(kNs + "LocaleStateDatum", m, r)
      .Field("stateName", &LocaleStateDatum::stateName)
      .Field("equationOverrides", &LocaleStateDatum::equationOverrides)
      .Field("cachedEditorPosition", &LocaleStateDatum::cachedEditorPosition);
  // The key for the starting state is "frm", not "from"; data written with another spelling would
  // not match this field.
  engine::RegisterStruct<StateTransitionDatum>(kNs + "StateTransitionDatum", m, r)
      .Field("frm", &StateTransitionDatum::frm)
      .Field("to", &StateTransitionDatum::to)
      .Field("condition", &StateTransitionDatum::condition)
      .Field("metric", &StateTransitionDatum::metric)
      .Field("property", &StateTransitionDatum::property)
      .Field("metricProperty", &StateTransitionDatum::metricProperty)
      .Field("reciprocal", &StateTransitionDatum::reciprocal);
  // A class, and the base of the parametric node record below, so a field added here also belongs
  // to parametric nodes.
  engine::RegisterClass<LocaleDatum>(kNs + "LocaleDatum", m, r)
      .Field("type", &LocaleDatum::type)
      .Field("name", &LocaleDatum::name)
      .Field("_guid", &LocaleDatum::_guid)
      .Field("_childGuids", &LocaleDatum::_childGuids)
      .Field("propertyValues", &LocaleDatum::propertyValues)
      .Field("states", &LocaleDatum::states)
      .Field("stateTransitions", &LocaleDatum::stateTransitions)
      .Field("cachedEditorPosition", &LocaleDatum::cachedEditorPosition)
      .Field("MNAignore", &LocaleDatum::MNAignore)
      .Field("hideInInspector", &LocaleDatum::hideInInspector);
  engine::RegisterClass<LocaleParameter>(kNs + "LocaleParameter", m, r)
      .Field("name", &LocaleParameter::name)
      .Field("value", &LocaleParameter::value);
  // Lists its added member alone; name and value come through the registered base.
  engine::RegisterClass<LocaleInput>(kNs + "LocaleInput", m, r)
      .Base<LocaleParameter>()
      .Field("propertyType", &LocaleInput::propertyType);
  // Stands without a base, so it registers a name of its own, and in place of a value it has an
  // equation.
  engine::RegisterStruct<LocaleOutputDatum>(kNs + "LocaleOutputDatum", m, r)
      .Field("name", &LocaleOutputDatum::name)
      .Field("propertyType", &LocaleOutputDatum::propertyType)
      .Field("equation", &LocaleOutputDatum::equation);
  // Constants, inputs and outputs are three separate lists on top of what a plain node record
  // holds, such as its states and propertyValues.
  engine::RegisterClass<ParametricLocaleDatum>(kNs + "ParametricLocaleDatum", m, r)
      .Base<LocaleDatum>()
      .Field("constants", &ParametricLocaleDatum::constants)
      .Field("inputs", &ParametricLocaleDatum::inputs)
      .Field("outputs", &ParametricLocaleDatum::outputs)
      .Field("isPEC", &ParametricLocaleDatum::isPEC);
}

// Registers the two kinds of link between nodes: one joins two nodes, the other leads from a named
// source on one node to a named sink on another.
void RegisterConnectionRecords(engine::Registry& r) {
  const std::string m = kSystemModule;
  // Each end has two fields, one for the node and one for its GUID, so code that changes an end
  // has to keep both in step.
  engine::RegisterStruct<LocaleConnection>(kNs + "LocaleConnection", m, r)
      .Field("start", &LocaleConnection::start)
      .Field("_startGuid", &LocaleConnection::_startGuid)
      .Field("finish", &LocaleConnection::finish)
      .Field("_finishGuid", &LocaleConnection::_finishGuid)
      .Field("isEntanglement", &LocaleConnection::isEntanglement)
      .Field("isAutoGround", &LocaleConnection::isAutoGround);
  // The ends are paired with GUIDs in the same way, but the direction matters here: source and
  // sink have their own names and cannot be swapped as they stand.
  engine::RegisterStruct<PropertyConnection>(kNs + "PropertyConnection", m, r)
      .Field("sourceLocale", &PropertyConnection::sourceLocale)
      .Field("_sourceLocaleGuid", &PropertyConnection::_sourceLocaleGuid)
      .Field("sourceName", &PropertyConnection::sourceName)
      .Field("sinkLocale", &PropertyConnection::sinkLocale)
      .Field("_sinkLocaleGuid", &PropertyConnection::_sinkLocaleGuid)
      .Field("sinkName", &PropertyConnection::sinkName)
      .Field("constants", &PropertyConnection::constants);
}

// Registers the records of the controller from the inside out: transitions and entry actions, then
// the state that holds them, then the controller as a list of states.
void RegisterControllerRecords(engine::Registry& r) {
  const std::string m = kSystemModule;
  engine::RegisterStruct<LocaleSelector>(kNs + "LocaleSelector", m, r)
      .Field("indices", &LocaleSelector::indices)
      .Field("_guid", &LocaleSelector::_guid)
      .Field("selectedLocaleType", &LocaleSelector::selectedLocaleType);
  using T = ControllerStateTransitionDatum;
  // One flat record has the fields for property, state, time and counter conditions side by side.
  // There is no record per condition type, so a condition that needs a new operand needs a new
  // field here.
  engine::RegisterStruct<T>(kNs + "ControllerStateTransitionDatum", m, r)
      .Field("grp", &T::grp)
      .Field("toState", &T::toState)
      .Field("condition", &T::condition)
      .Field("localeIndex", &T::localeIndex)
      .Field("_localeGuid", &T::_localeGuid)
      .Field("propertyName", &T::propertyName)
      .Field("propertyThreshold", &T::propertyThreshold)
      .Field("stateName", &T::stateName)
      .Field("timeLimit", &T::timeLimit)
      .Field("counterName", &T::counterName)
      .Field("counterValue", &T::counterValue);
  using A = ControllerStateEntryAction;
  // Flat in the same way, with a single newValue beside both propertyName and counterName. The
  // alias A is local to this function and names another type than the A in RegisterEnums.
  engine::RegisterStruct<A>(kNs + "ControllerStateEntryAction", m, r)
      .Field("type", &A::type)
      .Field("locale", &A::locale)
      .Field("toState", &A::toState)
      .Field("propertyName", &A::propertyName)
      .Field("newValue", &A::newValue)
      .Field("counterName", &A::counterName);
  // A controller state is identified by a free name field, unlike the node state record, whose
  // field is stateName.
  engine::RegisterStruct<ControllerStateDatum>(kNs + "ControllerStateDatum", m, r)
      .Field("name", &ControllerStateDatum::name)
      .Field("transitions", &ControllerStateDatum::transitions)
      .Field("actions", &ControllerStateDatum::actions)
      .Field("cachedEditorPosition", &ControllerStateDatum::cachedEditorPosition);
  engine::RegisterClass<ControllerDatum>(kNs + "ControllerDatum", m, r)
      .Field("states", &ControllerDatum::states);
}

// Registers the changes that a prefab instance lays over its origin. Each of the seven item deltas
// extends the record it changes and adds localIndex, so a field added to such a record reaches its
// delta through the base.
void RegisterPrefabRecords(engine::Registry& r) {
  const std::string m = kSystemModule;
  engine::RegisterStruct<PropertyDatumDelta>(kNs + "PropertyDatumDelta", m, r)
      .Base<PropertyDatum>()
      .Field("localIndex", &PropertyDatumDelta::localIndex);
  engine::RegisterStruct<StateTransitionDatumDelta>(kNs + "StateTransitionDatumDelta", m, r)
      .Base<StateTransitionDatum>()
      .Field("localIndex", &StateTransitionDatumDelta::localIndex);
  engine::RegisterStruct<LocaleStateDatumDelta>(kNs + "LocaleStateDatumDelta", m, r)
      .Base<LocaleStateDatum>()
      .Field("localIndex", &LocaleStateDatumDelta::localIndex);
  // Overrides are held in a list inside each state record, so besides the index this delta also
  // names the state.
  engine::RegisterStruct<LocaleEquationOverrideDelta>(kNs + "LocaleEquationOverrideDelta", m, r)
      .Base<LocaleEquationOverride>()
      .Field("localIndex", &LocaleEquationOverrideDelta::localIndex)
      .Field("state", &LocaleEquationOverrideDelta::state);
  // Holds originalName next to the inherited name, so a delta can carry a new name and still tell
  // which entry it belongs to.
  engine::RegisterClass<LocaleParameterDelta>(kNs + "LocaleParameterDelta", m, r)
      .Base<LocaleParameter>()
      .Field("localIndex", &LocaleParameterDelta::localIndex)
      .Field("originalName", &LocaleParameterDelta::originalName);
  // Derives from the input record and not from LocaleParameterDelta, so localIndex and
  // originalName have to be listed again.
  engine::RegisterClass<LocaleInputDelta>(kNs + "LocaleInputDelta", m, r)
      .Base<LocaleInput>()
      .Field("localIndex", &LocaleInputDelta::localIndex)
      .Field("originalName", &LocaleInputDelta::originalName);
  engine::RegisterStruct<LocaleOutputDelta>(kNs + "LocaleOutputDelta", m, r)
      .Base<LocaleOutputDatum>()
      .Field("localIndex", &LocaleOutputDelta::localIndex)
      .Field("originalName", &LocaleOutputDelta::originalName);
  using D = SystemDelta;
  // Gathers a prefab's changes by kind. Connections are added or deleted whole, while states,
  // transitions, constants, inputs and outputs have a list of deltas and one of deletions.
  // Properties and equation overrides have deltas alone, so this record has no place for removing
  // one of them.
  engine::RegisterStruct<D>(kNs + "SystemDelta", m, r)
      .Field("localeConnectionAdditions", &D::localeConnectionAdditions)
      .Field("localeConnectionDeletions", &D::localeConnectionDeletions)
      .Field("propertyConnectionAdditions", &D::propertyConnectionAdditions)
      .Field("propertyConnectionDeletions", &D::propertyConnectionDeletions)
      .Field("propertyDeltas", &D::propertyDeltas)
      .Field("stateTransitionDeltas", &D::stateTransitionDeltas)
      .Field("stateTransitionDeletions", &D::stateTransitionDeletions)
      .Field("stateDeltas", &D::stateDeltas)
      .Field("stateDeletions", &D::stateDeletions)
      .Field("equationOverrideDeltas", &D::equationOverrideDeltas)
      .Field("constantDeltas", &D::constantDeltas)
      .Field("constantDeletions", &D::constantDeletions)
      .Field("inputDeltas", &D::inputDeltas)
      .Field("inputDeletions", &D::inputDeletions)
      .Field("outputDeltas", &D::outputDeltas)
      .Field("outputDeletions", &D::outputDeletions);
  // Keeps the reference to its origin apart from its own changes, so the two are stored as
  // separate fields and not as one merged definition.
  engine::RegisterClass<EMSPrefabInstance>(kNs + "EMSPrefabInstance", m, r)
      .Field("originId", &EMSPrefabInstance::originId)
      .Field("name", &EMSPrefabInstance::name)
      .Field("description", &EMSPrefabInstance::description)
      .Field("localChanges", &EMSPrefabInstance::localChanges)
      .Field("startIndices", &EMSPrefabInstance::startIndices)
      .Field("_guids", &EMSPrefabInstance::_guids);
}

// Registers the two top-level documents, the system definition and its initial actions. Both use
// bare names without the namespace prefix, so adding the prefix would change the names they are
// found by.
void RegisterDocuments(engine::Registry& r) {
  const std::string m = kSystemModule;
  // Plain and parametric nodes are kept in two separate lists, so code that walks the nodes has to
  // visit both. The ground terminal has a GUID beside it, as the connection ends do.
  engine::RegisterClass<SystemDefinition>("SystemDefinition", m, r)
      .Field("locales", &SystemDefinition::locales)
      .Field("parametricLocales", &SystemDefinition::parametricLocales)
      .Field("localeConnections", &SystemDefinition::localeConnections)
      .Field("propertyConnections", &SystemDefinition::propertyConnections)
      .Field("controller", &SystemDefinition::controller)
      .Field("prefabs", &SystemDefinition::prefabs)
      .Field("groundTerminal", &SystemDefinition::groundTerminal)
      .Field("_groundTerminalGuid", &SystemDefinition::_groundTerminalGuid);
  // One record serves the four action types: the state and value kinds concern a single node,
  // while making or breaking a connection takes two, hence the second locale with its GUID. Unlike
  // its document, it carries the namespace prefix.
  engine::RegisterStruct<EMSInitAction>(kNs + "EMSInitAction", m, r)
      .Field("type", &EMSInitAction::type)
      .Field("locale1", &EMSInitAction::locale1)
      .Field("_locale1Guid", &EMSInitAction::_locale1Guid)
      .Field("locale2", &EMSInitAction::locale2)
      .Field("_locale2Guid", &EMSInitAction::_locale2Guid)
      .Field("state", &EMSInitAction::state)
      .Field("property", &EMSInitAction::property)
      .Field("value", &EMSInitAction::value);
  engine::RegisterStruct<EMSInit>("EMSInit", m, r).Field("actions", &EMSInit::actions);
}

// Registers runtime classes and scene components. The node classes listed here have a name and a
// base but no fields, so the registry knows their kinds and not their contents.
void RegisterNodeClasses(engine::Registry& r) {
  const std::string m = kSystemModule;
  engine::RegisterClass<Locale>(kNs + "Locale", m, r);
  engine::RegisterClass<Terminal>(kNs + "Terminal", m, r).Base<Locale>();
  engine::RegisterClass<ElectricalComponent>(kNs + "ElectricalComponent", m, r).Base<Locale>();
  engine::RegisterClass<Switch>(kNs + "Switch", m, r).Base<ElectricalComponent>();
  engine::RegisterClass<Source>(kNs + "Source", m, r).Base<ElectricalComponent>();
  engine::RegisterClass<ConstantCurrentSource>(kNs + "ConstantCurrentSource", m, r).Base<Source>();
  // The chain runs from SolarCellSource through ConstantCurrentSource, Source and
  // ElectricalComponent to Locale, so a check for any of these kinds includes it.
  engine::RegisterClass<SolarCellSource>(kNs + "SolarCellSource", m, r)
      .Base<ConstantCurrentSource>();
  engine::RegisterClass<VoltageControlledSource>(kNs + "VoltageControlledSource", m, r)
      .Base<Source>();
  // Registered directly under Locale and not under Source, so a search for sources by registered
  // base finds the solar cell but not the module.
  engine::RegisterClass<SolarModule>(kNs + "SolarModule", m, r).Base<Locale>();
  engine::RegisterClass<ParametricLocale>(kNs + "ParametricLocale", m, r).Base<Locale>();
  // Its registered base is ParametricLocale, so despite the name it is not found under
  // ElectricalComponent in the registry.
  engine::RegisterClass<ParametricElectricalComponent>(kNs + "ParametricElectricalComponent", m, r)
      .Base<ParametricLocale>();
  // Adds further types to the same registry from their own function, after the component bases
  // above are in place.
  RegisterCatalogueTypes(r);
  // The scene component that owns the model; placed in scenes that have a circuit.
  engine::RegisterClass<SystemController>(kNs + "SystemController", m, r).Base<engine::Behaviour>();
  // The appliance control board; made by the build, never saved with the scene.
  engine::RegisterClass<ApplianceController>(kNs + "ApplianceController", m, r)
      .Base<engine::Behaviour>();
  engine::RegisterClass<FaultOnScenarioParameter>(kNs + "FaultOnScenarioParameter", m, r)
      .Base<engine::Behaviour>()
      .Field("scenarioParameterName", &FaultOnScenarioParameter::scenarioParameterName)
      .Field("systemController", &FaultOnScenarioParameter::systemController);
  // Scene views of model states and values, bound to the scene links' events.
  using V = StateOrPropertyView;
  // The methods are registered besides the fields so that events can reach them by name. Changing
  // one of these texts breaks a binding that uses the old name, even though the C++ code still
  // compiles.
  engine::RegisterClass<V>(kNs + "StateOrPropertyView", m, r)
      .Base<engine::Behaviour>()
      .Field("light", &V::light)
      .Field("material", &V::material)
      .Field("transform", &V::transform)
      .Field("pSystem", &V::pSystem)
      .Field("angleAxis", &V::angleAxis)
      .Field("minValue", &V::minValue)
      .Field("maxValue", &V::maxValue)
      .Field("color", &V::color)
      .Field("valueContainer", &V::valueContainer)
      .Field("startColor", &V::startColor)
      .Field("property", &V::property)
      .Field("text", &V::text)
      .Method("ToggleMaterialColor", &V::ToggleMaterialColor)
      .Method("SetLightIntensity", &V::SetLightIntensity)
      .Method("SetAxisAngle", &V::SetAxisAngle)
      .Method("PlayParticleAnimation", &V::PlayParticleAnimation)
      .Method("SetParticleSystemEmissionRate", &V::SetParticleSystemEmissionRate)
      .Method("ToggleParticleSystemColor", &V::ToggleParticleSystemColor)
      .Method("TweenParticleColor", &V::TweenParticleColor)
      .Method("SetFormattedText", &V::SetFormattedText)
      .Method("SetFormattedTextValue", &V::SetFormattedTextValue);
}

}  // namespace

// The order is part of the work: enumerations, then node records, whose types serve as bases for
// the prefab deltas, then the documents and the classes. A new group belongs behind the types it
// uses as bases.
void RegisterElectricalTypes(engine::Registry& registry) {
  RegisterEnums(registry);
  RegisterLocaleRecords(registry);
  RegisterConnectionRecords(registry);
  RegisterControllerRecords(registry);
  RegisterPrefabRecords(registry);
  RegisterDocuments(registry);
  RegisterNodeClasses(registry);
}

// The body is empty on purpose. A linker takes an object file out of a static library when
// something refers to a symbol in it, so a call to this function brings in the registrar as well;
// removing the function could leave the types unregistered with no build error.
void EnsureElectricalTypes() {
  // The registrar below runs at start-up; referencing this file keeps it linked.
}

}  // namespace Quorvanta::Electrical

// Stands outside the namespace, hence the fully qualified call. The macro supplies `registry`,
// which is handed on to the group functions.
QV_REGISTER_TYPES(ElectricalModel) {
  Quorvanta::Electrical::RegisterElectricalTypes(registry);
}
