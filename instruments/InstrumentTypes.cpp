// Registers the instruments' components, records and enumerations, so that scenes can
// carry them and authored event wiring can call their operations by name.

#include "core/SystemModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/text/Text.h"
#include "instruments/ChalkTool.h"
#include "instruments/CombustionAnalyzer.h"
#include "instruments/DifferentialThermometer.h"
#include "instruments/DigitalManifoldGauge.h"
#include "instruments/GasSniffer.h"
#include "instruments/Manometer.h"
#include "instruments/ManometerController.h"
#include "instruments/MeasurementAction.h"
#include "instruments/MeasurementGroupAction.h"
#include "instruments/MeasurementLine.h"
#include "instruments/MeasurementLineAction.h"
#include "instruments/Megohmeter.h"
#include "instruments/Multimeter.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/RefrigerantLeakDetector.h"
#include "instruments/ResnetManometer.h"
#include "instruments/Tool.h"
#include "instruments/ToolAction.h"
#include "instruments/WireDrawingPenNib.h"
#include "instruments/WireMesh.h"
#include "instruments/WirePlacementAction.h"
#include "instruments/WireReference.h"
#include "platform/assets/AudioLoader.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments {
namespace {

// Pairs a text name with each enumerator listed. The compiler checks the enumerator but not the
// string, so a misspelt name builds without complaint. An enumerator added to one of these types
// needs its own Value line, because nothing here is derived from the C++ declaration.
void RegisterEnums(engine::Registry& r) {
  using M = MeasurementType;
  // The strings repeat the C++ spelling, underscores included, so Voltage and DC_Voltage are two
  // separate entries. Renaming a string affects whatever refers to the entry by name, even if the
  // enumerator itself stays the same.
  engine::RegisterEnum<M>("MeasurementType", kSystemModule, r)
      .Value("Off", M::Off)
      .Value("Voltage", M::Voltage)
      .Value("Resistance", M::Resistance)
      .Value("Current", M::Current)
      .Value("Capacitance", M::Capacitance)
      .Value("DC_Voltage", M::DC_Voltage)
      .Value("DC_Current", M::DC_Current)
      .Value("Refrigerant_Pressure", M::Refrigerant_Pressure)
      .Value("Temperature", M::Temperature)
      .Value("Microamps", M::Microamps)
      .Value("Diode", M::Diode)
      .Value("Frequency", M::Frequency)
      .Value("Length", M::Length);
  using S = Probe::State;
  // A type nested in a class is registered with a plus sign between the outer and the inner name,
  // where C++ writes two colons. Probe::State becomes "Probe+State", which keeps it apart from a
  // State nested in another class.
  engine::RegisterEnum<S>("Probe+State", kSystemModule, r)
      .Value("OnTool", S::OnTool)
      .Value("Probing", S::Probing)
      .Value("Snapped", S::Snapped)
      .Value("Attached", S::Attached);
  using A = MeasurementAction::Accuracy;
  // The names are number words. The numeric value behind each one is whatever the enum declares in
  // MeasurementAction, since nothing is assigned here.
  engine::RegisterEnum<A>("MeasurementAction+Accuracy", kSystemModule, r)
      .Value("One", A::One)
      .Value("Two", A::Two)
      .Value("Four", A::Four)
      .Value("Eight", A::Eight)
      .Value("Sixteen", A::Sixteen)
      .Value("ThirtyTwo", A::ThirtyTwo)
      .Value("SixtyFour", A::SixtyFour);
  using O = ProbeTool::ToolSetting::ProbeMeasurementOperation;
  // Two levels of nesting give two plus signs. These names begin in lower case because they copy
  // the enumerators exactly.
  engine::RegisterEnum<O>("ProbeTool+ToolSetting+ProbeMeasurementOperation", kSystemModule, r)
      .Value("raw", O::raw)
      .Value("difference", O::difference)
      .Value("absoluteDifference", O::absoluteDifference)
      .Value("customMethod", O::customMethod)
      .Value("phaseDifference", O::phaseDifference);
}

// Describes the value types nested in ProbeTool. They go through RegisterStruct with fields only,
// without a base or methods, so these entries offer event wiring no operation to call. A member
// added to one of the structs needs a Field line here as well.
void RegisterRecords(engine::Registry& r) {
  using PM = ProbeTool::ProbeMeasurement;
  engine::RegisterStruct<PM>("ProbeTool+ProbeMeasurement", kSystemModule, r)
      .Field("probeIndex", &PM::probeIndex)
      .Field("propertyType", &PM::propertyType);
  using TS = ProbeTool::ToolSetting;
  // customMethod is a data member here and is spelled like one of the ProbeMeasurementOperation
  // enumerators. The two are registered under different type names, so they do not clash, but a
  // rename of one should not be carried over to the other by a blind search and replace.
  engine::RegisterStruct<TS>("ProbeTool+ToolSetting", kSystemModule, r)
      .Field("measurementType", &TS::measurementType)
      .Field("measurements", &TS::measurements)
      .Field("operation", &TS::operation)
      .Field("disconnectedValue", &TS::disconnectedValue)
      .Field("customMethod", &TS::customMethod);
  using MR = ProbeTool::MeasurementRange;
  // OnRangeEntered and OnRangeExited are listed with Field and not with Method: they are data
  // members of the range, not operations to be called by name. Their capital letters follow the
  // members, unlike minVal or divisor.
  engine::RegisterStruct<MR>("ProbeTool+MeasurementRange", kSystemModule, r)
      .Field("setting", &MR::setting)
      .Field("minVal", &MR::minVal)
      .Field("maxVal", &MR::maxVal)
      .Field("divisor", &MR::divisor)
      .Field("precision", &MR::precision)
      .Field("unit", &MR::unit)
      .Field("overRangeText", &MR::overRangeText)
      .Field("OnRangeEntered", &MR::OnRangeEntered)
      .Field("OnRangeExited", &MR::OnRangeExited);
}

// Registers the tools from the general to the specific: Tool, then ProbeTool, then the instruments
// built on them. A base that is registered here comes before the classes that name it, so a new
// instrument belongs after ProbeTool. ManometerController stands apart, being a plain Behaviour
// and not a tool.
void RegisterTools(engine::Registry& r) {
  // ToolEnable and ToolDisable are registered at this level only. Instruments such as GasSniffer
  // and DigitalManifoldGauge override them without listing them again, because a pointer to a
  // virtual member function calls the override belonging to the actual object.
  engine::RegisterClass<Tool>("Tool", kSystemModule, r)
      .Base<InteractionSystem::Interaction>()
      .Field("toolName", &Tool::toolName)
      .Field("plane", &Tool::plane)
      .Field("planeComponents", &Tool::planeComponents)
      .Field("attachPointParent", &Tool::attachPointParent)
      .Field("ihids", &Tool::ihids)
      .Field("InteractOnCollide", &Tool::InteractOnCollide)
      .Field("IconURL", &Tool::IconURL)
      .Field("startPosition", &Tool::startPosition)
      .Field("startRotation", &Tool::startRotation)
      .Field("addedToToolManager", &Tool::addedToToolManager)
      .Field("attachToMouseOnStartup", &Tool::attachToMouseOnStartup)
      .Field("inToolbelt", &Tool::inToolbelt)
      .Field("GrabCollider", &Tool::GrabCollider)
      .Field("hasOutline", &Tool::hasOutline)
      .Method("ToolEnable", &Tool::ToolEnable)
      .Method("ToolDisable", &Tool::ToolDisable);
  using P = ProbeTool;
  // SetMeasurementType is overloaded: GasSniffer calls it with an enumerator, while this entry
  // takes text. The cast picks the string version, and without it the address would be ambiguous
  // and would not compile. Note also the near twins fixSetting, a field, and FixedSetting, a
  // method. Swapping them in a string would go unnoticed by the compiler.
  engine::RegisterClass<P>("ProbeTool", kSystemModule, r)
      .Base<Tool>()
      .Field("toolSettings", &P::toolSettings)
      .Field("probes", &P::probes)
      .Field("VRAutoManageProbes", &P::VRAutoManageProbes)
      .Field("dontGrabInVR", &P::dontGrabInVR)
      .Field("grabProbeInstead", &P::grabProbeInstead)
      .Field("probeSpriteLocations", &P::probeSpriteLocations)
      .Field("ActiveType", &P::ActiveType)
      .Field("defaultMeasurementType", &P::defaultMeasurementType)
      .Field("ranges", &P::ranges)
      .Field("suppressProbeResetOnInspectorChange", &P::suppressProbeResetOnInspectorChange)
      .Field("suppressProbeResetOnToolDisable", &P::suppressProbeResetOnToolDisable)
      .Field("readingText", &P::readingText)
      .Field("onFixSetting", &P::onFixSetting)
      .Field("onUnfixSetting", &P::onUnfixSetting)
      .Field("fixSetting", &P::fixSetting)
      .Method("FixedSetting", &P::FixedSetting)
      .Method("UnfixSetting", &P::UnfixSetting)
      .Method("UpdateReading", &P::UpdateReading)
      .Method("RecallProbes", &P::RecallProbes)
      .Method("RightHandCallback", &P::RightHandCallback)
      .Method("SetMeasurementType",
              static_cast<void (P::*)(const std::string&)>(&P::SetMeasurementType));
  using MM = Multimeter;
  // The cast ties ChangeSetting to the version that takes a const std::string& and returns void,
  // so a change to that signature has to be repeated here. Dial is a data member and DialClicked
  // an operation. The clamp has its own field, clampProbe, beside the probes list registered on
  // ProbeTool.
  engine::RegisterClass<MM>("Multimeter", kSystemModule, r)
      .Base<ProbeTool>()
      .Field("clampProbe", &MM::clampProbe)
      .Field("Dial", &MM::Dial)
      .Field("material", &MM::material)
      .Field("angleIncrement", &MM::angleIncrement)
      .Field("detents", &MM::detents)
      .Field("initialAngle", &MM::initialAngle)
      .Field("touchpadAxis", &MM::touchpadAxis)
      .Field("settings", &MM::settings)
      .Method("DialClicked", &MM::DialClicked)
      .Method("TurnOff", &MM::TurnOff)
      .Method("ResetProbes", &MM::ResetProbes)
      .Method("ShowProbes", &MM::ShowProbes)
      .Method("HideProbes", &MM::HideProbes)
      .Method("ChangeSetting", static_cast<void (MM::*)(const std::string&)>(&MM::ChangeSetting));
  using MN = Manometer;
  // UpdateReading is registered here although ProbeTool, the base, already has an entry of that
  // name. Both strings must stay the same if wiring is to use one name for either class. The
  // locale fields are registered one by one, so a further locale needs its own line.
  engine::RegisterClass<MN>("Manometer", kSystemModule, r)
      .Base<ProbeTool>()
      .Field("display", &MN::display)
      .Field("infoDisplay", &MN::infoDisplay)
      .Field("decimalPlaces", &MN::decimalPlaces)
      .Field("isResnet", &MN::isResnet)
      .Field("outdoorLocale", &MN::outdoorLocale)
      .Field("basePressureLocale", &MN::basePressureLocale)
      .Field("mainbodyLocale", &MN::mainbodyLocale)
      .Field("mainbodyAirflowLocale", &MN::mainbodyAirflowLocale)
      .Field("groundFloorHeight", &MN::groundFloorHeight)
      .Field("topFloorHeight", &MN::topFloorHeight)
      .Field("stackEffect", &MN::stackEffect)
      .Method("UpdateReading", &MN::UpdateReading);
  using CT = ChalkTool;
  // Chalk builds on Tool directly and not on ProbeTool, so it has none of the probe, range or
  // reading entries registered there. It adds operations only and no fields, which means that data
  // members given to ChalkTool later are not registered until they are listed here.
  engine::RegisterClass<CT>("ChalkTool", kSystemModule, r)
      .Base<Tool>()
      .Method("OnUse", &CT::OnUse)
      .Method("OnDrag", &CT::OnDrag)
      .Method("OnUnuse", &CT::OnUnuse)
      .Method("GetError", &CT::GetError);
  using MG = DigitalManifoldGauge;
  // Lists the six public data members. The private display_ and displayEmissionAmount_ are left
  // out, so this entry does not carry them: a display that is not set in code has to be found when
  // the tool is enabled. tempProbes is separate from the probes list that ProbeTool registers for
  // the hoses.
  engine::RegisterClass<MG>("DigitalManifoldGauge", kSystemModule, r)
      .Base<ProbeTool>()
      .Field("tempProbes", &MG::tempProbes)
      .Field("displayBackground", &MG::displayBackground)
      .Field("displayAlbedo", &MG::displayAlbedo)
      .Field("displayEmission", &MG::displayEmission)
      .Field("leftHandDisplay", &MG::leftHandDisplay)
      .Field("rightHandDisplay", &MG::rightHandDisplay);
  using LD = RefrigerantLeakDetector;
  // Adds two fields and no operations, so calls by name such as RecallProbes depend on the entries
  // of ProbeTool, tied in by the Base call.
  engine::RegisterClass<LD>("RefrigerantLeakDetector", kSystemModule, r)
      .Base<ProbeTool>()
      .Field("lightsTextureParent", &LD::lightsTextureParent)
      .Field("leakAudio", &LD::leakAudio);
  using CA = CombustionAnalyzer;
  // ambientCo and ambientCOLocale differ in the case of one letter, and both strings copy their
  // members exactly. SetIsMeasuringFurnace is registered as an operation, with no field for that
  // state listed beside it.
  engine::RegisterClass<CA>("CombustionAnalyzer", kSystemModule, r)
      .Base<ProbeTool>()
      .Field("display", &CA::display)
      .Field("ambientCo", &CA::ambientCo)
      .Field("ambientCOLocale", &CA::ambientCOLocale)
      .Field("windowMod", &CA::windowMod)
      .Field("modeArrow", &CA::modeArrow)
      .Field("windowObject", &CA::windowObject)
      .Field("onOffObjects", &CA::onOffObjects)
      .Field("clipBoardTrigger", &CA::clipBoardTrigger)
      .Method("ModeToggled", &CA::ModeToggled)
      .Method("SetIsMeasuringFurnace", &CA::SetIsMeasuringFurnace)
      .Method("PlayerEntered", &CA::PlayerEntered);
  using GS = GasSniffer;
  // PlayerEntered lets event wiring set the private flag that ToolEnable tests. Once it has been
  // called, enabling the tool no longer sends the indicator to On. The flag has no Field line, so
  // a sniffer built from registered data starts with false.
  engine::RegisterClass<GS>("GasSniffer", kSystemModule, r)
      .Base<ProbeTool>()
      .Field("indicatorObject", &GS::indicatorObject)
      .Method("PlayerEntered", &GS::PlayerEntered);
  using DT = DifferentialThermometer;
  // ductProbes is a list of its own beside the inherited probes, in the same way as tempProbes on
  // the manifold gauge.
  engine::RegisterClass<DT>("DifferentialThermometer", kSystemModule, r)
      .Base<ProbeTool>()
      .Field("ductProbes", &DT::ductProbes)
      .Field("display", &DT::display);
  // Nothing is added to ProbeTool here, but the entry is still needed so that the type can be
  // found under its own name.
  engine::RegisterClass<Megohmeter>("Megohmeter", kSystemModule, r).Base<ProbeTool>();
  using LM = ConvertLegacy::ManometerController;
  // The namespace is part of the registered name, joined with a dot where a nested class would
  // have a plus sign. The base is Behaviour, so the Tool and ProbeTool operations do not apply to
  // this type. Two of its operations, readingSwitch and checkDoorsWindows, begin in lower case,
  // and wiring must spell them that way.
  engine::RegisterClass<LM>("ConvertLegacy.ManometerController", kSystemModule, r)
      .Base<engine::Behaviour>()
      .Field("windowsClosed", &LM::windowsClosed)
      .Field("doorsInteriorOpen", &LM::doorsInteriorOpen)
      .Field("doorsExteriorClosed", &LM::doorsExteriorClosed)
      .Field("airinfilReading", &LM::airinfilReading)
      .Field("totalReading", &LM::totalReading)
      .Field("outsideReading", &LM::outsideReading)
      .Field("adjustmentFactor", &LM::adjustmentFactor)
      .Field("adjustmentFactor2", &LM::adjustmentFactor2)
      .Field("windowsList", &LM::windowsList)
      .Field("interiorDoorsList", &LM::interiorDoorsList)
      .Field("exteriorDoorsList", &LM::exteriorDoorsList)
      .Field("blowerDoor", &LM::blowerDoor)
      .Field("ductBlasterObject", &LM::ductBlasterObject)
      .Field("manometerLeft", &LM::manometerLeft)
      .Field("manometerRight", &LM::manometerRight)
      .Field("airLeakageInfiltration", &LM::airLeakageInfiltration)
      .Field("ductLeakageTotal", &LM::ductLeakageTotal)
      .Field("ductLeakageOutside", &LM::ductLeakageOutside)
      .Field("toolDistance", &LM::toolDistance)
      .Field("currentMode", &LM::currentMode)
      .Field("modeLeft", &LM::modeLeft)
      .Field("modeRight", &LM::modeRight)
      .Field("valueLeft", &LM::valueLeft)
      .Field("valueRight", &LM::valueRight)
      .Field("mainCamera", &LM::mainCamera)
      .Field("updatedMaterial", &LM::updatedMaterial)
      .Method("UpdateManometer", &LM::UpdateManometer)
      .Method("readingSwitch", &LM::readingSwitch)
      .Method("checkDoorsWindows", &LM::checkDoorsWindows);
  using RM = ResnetManometer;
  // UpdateManometer, manometerLeft and manometerRight also occur on
  // ConvertLegacy.ManometerController. These are separate members of separate classes, so a change
  // to one does not reach the other. This type is also distinct from a Manometer with its isResnet
  // field: both derive from ProbeTool and neither from the other.
  engine::RegisterClass<RM>("ResnetManometer", kSystemModule, r)
      .Base<ProbeTool>()
      .Field("manometerRight", &RM::manometerRight)
      .Field("manometerLeft", &RM::manometerLeft)
      .Field("displayLeftA", &RM::displayLeftA)
      .Field("displayLeftB", &RM::displayLeftB)
      .Field("displayRightA", &RM::displayRightA)
      .Field("displayRightB", &RM::displayRightB)
      .Field("outdoorLocale", &RM::outdoorLocale)
      .Field("mainbodyPsiLocale", &RM::mainbodyPsiLocale)
      .Field("mainbodyCFMLocale", &RM::mainbodyCFMLocale)
      .Field("ductingPsiLocale", &RM::ductingPsiLocale)
      .Field("ductingCFMLocale", &RM::ductingCFMLocale)
      .Field("blowerDoor", &RM::blowerDoor)
      .Field("ductBlaster", &RM::ductBlaster)
      .Method("UpdateManometer", &RM::UpdateManometer)
      .Method("InitializeResnetManometer", &RM::InitializeResnetManometer)
      .Method("RestoreProbeTypes", &RM::RestoreProbeTypes);
}

// Registers probes, the actions that deal with measuring, and the measurement line.
// MeasurementAction comes before MeasurementLineAction because the second names the first as its
// base.
void RegisterPoints(engine::Registry& r) {
  using PR = Probe;
  // The members beginning with "on" are fields, so they are data on the probe and not operations:
  // onReset is a member, while ResetProbe is what wiring can call. The Probe+State enumeration is
  // registered, but no field for the current state is listed, so this entry does not carry it.
  engine::RegisterClass<PR>("Probe", kSystemModule, r)
      .Base<engine::Behaviour>()
      .Field("objectGuid", &PR::objectGuid)
      .Field("measurementType", &PR::measurementType)
      .Field("allowedMeasurementTypes", &PR::allowedMeasurementTypes)
      .Field("tool", &PR::tool)
      .Field("attachOffset", &PR::attachOffset)
      .Field("onProbing", &PR::onProbing)
      .Field("onEnterBounds", &PR::onEnterBounds)
      .Field("onExitBounds", &PR::onExitBounds)
      .Field("onAttach", &PR::onAttach)
      .Field("onAttachToActiveAction", &PR::onAttachToActiveAction)
      .Field("onDetachFromActiveAction", &PR::onDetachFromActiveAction)
      .Field("onDetach", &PR::onDetach)
      .Field("onReset", &PR::onReset)
      .Field("onFinishReset", &PR::onFinishReset)
      .Field("onGrab", &PR::onGrab)
      .Field("onUngrab", &PR::onUngrab)
      .Field("copyChildren", &PR::copyChildren)
      .Field("useProbeCopyForPlacement", &PR::useProbeCopyForPlacement)
      .Field("objectToCopy", &PR::objectToCopy)
      .Field("dontResizeProbe", &PR::dontResizeProbe)
      .Field("alwaysProbing", &PR::alwaysProbing)
      .Field("overrideToolSetting", &PR::overrideToolSetting)
      .Field("keepOnProbeToolLayerAlways", &PR::keepOnProbeToolLayerAlways)
      .Field("dontDisableWhenNotNeeded", &PR::dontDisableWhenNotNeeded)
      .Field("alwaysGrabbedInVR", &PR::alwaysGrabbedInVR)
      .Field("highlights", &PR::highlights)
      .Method("ResetProbe", &PR::ResetProbe)
      .Method("ShowProbe", &PR::ShowProbe)
      .Method("SetTransformHome", &PR::SetTransformHome);
  using MA = MeasurementAction;
  // The "m_" prefixes are part of the registered names and cannot be dropped from the strings
  // without affecting whatever uses them. OnCorrectMark is a field and CorrectMark an operation,
  // one prefix apart. The colours are four independent fields, so adding another means adding a
  // line.
  engine::RegisterClass<MA>("MeasurementAction", kSystemModule, r)
      .Base<InteractionSystem::ActionObject>()
      .Field("Measurement", &MA::Measurement)
      .Field("generateNearbyMeasurementActions", &MA::generateNearbyMeasurementActions)
      .Field("m_NumberOfMeasurePoints", &MA::m_NumberOfMeasurePoints)
      .Field("m_MeasurementOffset", &MA::m_MeasurementOffset)
      .Field("m_Accuracy", &MA::m_Accuracy)
      .Field("rangeOverride", &MA::rangeOverride)
      .Field("decimalPlaces", &MA::decimalPlaces)
      .Field("dontResetProbeOnMeasurementChange", &MA::dontResetProbeOnMeasurementChange)
      .Field("activeColor", &MA::activeColor)
      .Field("startColor", &MA::startColor)
      .Field("successColor", &MA::successColor)
      .Field("failureColor", &MA::failureColor)
      .Field("OnCorrectMark", &MA::OnCorrectMark)
      .Method("SetHighlighting", &MA::SetHighlighting)
      .Method("SetMeasurementSuccess", &MA::SetMeasurementSuccess)
      .Method("SetMeasurementFailure", &MA::SetMeasurementFailure)
      .Method("SetHighlightSize", &MA::SetHighlightSize)
      .Method("CreateNearbyMeasurements", &MA::CreateNearbyMeasurements)
      .Method("DoStart", &MA::DoStart)
      .Method("CorrectMark", &MA::CorrectMark);
  using LA = MeasurementLineAction;
  // With MeasurementAction as base, the shared fields such as decimalPlaces and activeColor are
  // not repeated here. Imperial and metric members come in matching sets, for example feetOut with
  // inchesAtEnd and metersOut with decimetersAtEnd. A member added for one system usually needs
  // its counterpart registered too.
  engine::RegisterClass<LA>("MeasurementLineAction", kSystemModule, r)
      .Base<MA>()
      .Field("previewMeasurementSystem", &LA::previewMeasurementSystem)
      .Field("feetOut", &LA::feetOut)
      .Field("inchesAtEnd", &LA::inchesAtEnd)
      .Field("metersOut", &LA::metersOut)
      .Field("decimetersAtEnd", &LA::decimetersAtEnd)
      .Field("engineUnitsPerMeter", &LA::engineUnitsPerMeter)
      .Field("engineUnitsPerFoot", &LA::engineUnitsPerFoot)
      .Field("VrInteractionDistance", &LA::VrInteractionDistance)
      .Field("drawMark", &LA::drawMark)
      .Field("writeReading", &LA::writeReading)
      .Field("resetDelay", &LA::resetDelay)
      .Field("textScale", &LA::textScale)
      .Field("answerFeetImperial", &LA::answerFeetImperial)
      .Field("answerInchesImperial", &LA::answerInchesImperial)
      .Field("answerMetersMetric", &LA::answerMetersMetric)
      .Field("answerDecimetersMetric", &LA::answerDecimetersMetric)
      .Method("SetCurAnswer", &LA::SetCurAnswer)
      .Method("DisableTool", &LA::DisableTool)
      .Method("UpdateAnswerFromChildObject", &LA::UpdateAnswerFromChildObject)
      .Method("ConvertFromImperialSideToMetric", &LA::ConvertFromImperialSideToMetric)
      .Method("ConvertFromMetricSideToImperial", &LA::ConvertFromMetricSideToImperial)
      .Method("SetCorrectDetent", &LA::SetCorrectDetent)
      .Method("UpdateAnswerMetric", &LA::UpdateAnswerMetric)
      .Method("UpdateAnswerImperial", &LA::UpdateAnswerImperial);
  using ML = MeasurementLine;
  // This is the one RegisterClass entry in these functions without a Base call, so the fields and
  // methods listed are all that it declares. The spelling is uneven and has to be kept:
  // UpdateLineRender has no final "er", unlike CreateLineRenderer and DestroyLineRenderer, and
  // names such as XUp, CapRotation and CustomEndThickness start with a capital.
  engine::RegisterClass<ML>("MeasurementLine", kSystemModule, r)
      .Field("startPoint", &ML::startPoint)
      .Field("endPoint", &ML::endPoint)
      .Field("lineWidth", &ML::lineWidth)
      .Field("endThickness", &ML::endThickness)
      .Field("CustomEndThickness", &ML::CustomEndThickness)
      .Field("endLength", &ML::endLength)
      .Field("lineColor", &ML::lineColor)
      .Field("drawStartPoint", &ML::drawStartPoint)
      .Field("drawEndPoint", &ML::drawEndPoint)
      .Field("inchesPerEngineUnit", &ML::inchesPerEngineUnit)
      .Field("measurementAccuracy", &ML::measurementAccuracy)
      .Field("customText", &ML::customText)
      .Field("displayText", &ML::displayText)
      .Field("textPlacement", &ML::textPlacement)
      .Field("XUp", &ML::XUp)
      .Field("YUp", &ML::YUp)
      .Field("ZUp", &ML::ZUp)
      .Field("concatLabel", &ML::concatLabel)
      .Field("positionOffset", &ML::positionOffset)
      .Field("labelRotation", &ML::labelRotation)
      .Field("fontSize", &ML::fontSize)
      .Field("fontScale", &ML::fontScale)
      .Field("fontColor", &ML::fontColor)
      .Field("useLineRenderer", &ML::useLineRenderer)
      .Field("lineRenderer", &ML::lineRenderer)
      .Field("startCapLine", &ML::startCapLine)
      .Field("endCapLine", &ML::endCapLine)
      .Field("worldText", &ML::worldText)
      .Field("alwaysFaceCamera", &ML::alwaysFaceCamera)
      .Field("CapRotation", &ML::CapRotation)
      .Field("EndCapsVertical", &ML::EndCapsVertical)
      .Method("CreateLineRenderer", &ML::CreateLineRenderer)
      .Method("UpdateLineRender", &ML::UpdateLineRender)
      .Method("UpdateCapLines", &ML::UpdateCapLines)
      .Method("RotateChildText", &ML::RotateChildText)
      .Method("DestroyLineRenderer", &ML::DestroyLineRenderer);
  using G = MeasurementGroupAction;
  // probeToolName is this type's own field and is spelled differently from the toolName of Tool
  // and ToolAction, so the strings are not interchangeable. The base is GroupAction and not
  // ActionObject, unlike MeasurementAction and ToolAction.
  engine::RegisterClass<G>("MeasurementGroupAction", kSystemModule, r)
      .Base<InteractionSystem::GroupAction>()
      .Field("probeToolName", &G::probeToolName)
      .Field("measurementType", &G::measurementType)
      .Field("measurementActions", &G::measurementActions)
      .Method("CheckProbeTargets", &G::CheckProbeTargets);
  using T = ToolAction;
  // plane and toolName are spelled like two fields of Tool, but they belong to the action and are
  // registered separately. Changing the name on one side leaves the other as it was.
  engine::RegisterClass<T>("ToolAction", kSystemModule, r)
      .Base<InteractionSystem::ActionObject>()
      .Field("plane", &T::plane)
      .Field("toolName", &T::toolName);
}

// Keeps everything about wires together, including an enumeration and two records that could have
// gone into the earlier functions. They come before WireMesh here, as enumerations and records
// come before classes in the registration as a whole.
void RegisterWires(engine::Registry& r) {
  using WT = WireType;
  // These strings match the ones returned by GlobalWireUtility::TypeName, so a new wire type has
  // to be added in both places and given a row in the colour tables. User_Set is registered
  // although it has no row there: passing it to GetWireProfile or GetColor throws
  // std::out_of_range.
  engine::RegisterEnum<WT>("WireType", kSystemModule, r)
      .Value("User_Set", WT::User_Set)
      .Value("Hot_Main", WT::Hot_Main)
      .Value("Hot_Alt", WT::Hot_Alt)
      .Value("Neutral", WT::Neutral)
      .Value("Ground_Shield", WT::Ground_Shield)
      .Value("Ground_Bare", WT::Ground_Bare)
      .Value("Traveller_Main", WT::Traveller_Main)
      .Value("Traveller_Alt", WT::Traveller_Alt)
      .Value("Traveller_Alt_2", WT::Traveller_Alt_2);
  using V = WireMesh::WireSectionVariation;
  // Nested in WireMesh, hence the plus sign. Its color and radiusMultiplier are members of the
  // variation, separate from the color and radius of the mesh.
  engine::RegisterStruct<V>("WireMesh+WireSectionVariation", kSystemModule, r)
      .Field("color", &V::color)
      .Field("radiusMultiplier", &V::radiusMultiplier)
      .Field("sectionStart", &V::sectionStart)
      .Field("sectionEnd", &V::sectionEnd);
  using A = WireAttachment;
  // Has no prefix because WireAttachment is declared outside WireMesh. Most members begin in lower
  // case, but ForwardRotation, UpRotation and Expanded do not, and the strings follow them.
  engine::RegisterStruct<A>("WireAttachment", kSystemModule, r)
      .Field("myWire", &A::myWire)
      .Field("firstControlIndex", &A::firstControlIndex)
      .Field("percent", &A::percent)
      .Field("attachedItem", &A::attachedItem)
      .Field("ForwardRotation", &A::ForwardRotation)
      .Field("UpRotation", &A::UpRotation)
      .Field("Expanded", &A::Expanded);
  using W = WireMesh;
  // addStrippedWireToStart and addStrippedWireToEnd are reachable in two ways: as fields and
  // through the setters SetAddStrippedWireToStart and SetAddStrippedWireToEnd. A write through a
  // pointer to a data member does not run a setter, so work added to a setter is not done when the
  // field is filled in directly. Event wiring goes through the setters.
  engine::RegisterClass<W>("WireMesh", kSystemModule, r)
      .Base<engine::Behaviour>()
      .Field("wireType", &W::wireType)
      .Field("shouldOverrideRegion", &W::shouldOverrideRegion)
      .Field("overrideRegion", &W::overrideRegion)
      .Field("controlPoints", &W::controlPoints)
      .Field("segmentCount", &W::segmentCount)
      .Field("sideCount", &W::sideCount)
      .Field("radius", &W::radius)
      .Field("color", &W::color)
      .Field("metallic", &W::metallic)
      .Field("smoothness", &W::smoothness)
      .Field("profilePoints", &W::profilePoints)
      .Field("twist", &W::twist)
      .Field("vertexColors", &W::vertexColors)
      .Field("s3Texture", &W::s3Texture)
      .Field("textureRepeat", &W::textureRepeat)
      .Field("addWireCaps", &W::addWireCaps)
      .Field("wireMesh", &W::wireMesh)
      .Field("addStrippedWireToStart", &W::addStrippedWireToStart)
      .Field("addStrippedWireToEnd", &W::addStrippedWireToEnd)
      .Field("strippedWireColor", &W::strippedWireColor)
      .Field("stripLength", &W::stripLength)
      .Field("sectionVariations", &W::sectionVariations)
      .Field("alwaysDraw", &W::alwaysDraw)
      .Field("time", &W::time)
      .Field("inverted", &W::inverted)
      .Field("colliderRadiusMultiplierSS", &W::colliderRadiusMultiplierSS)
      .Field("colliderRadiusMultiplierVR", &W::colliderRadiusMultiplierVR)
      .Field("myAttachments", &W::myAttachments)
      .Field("useExistingMaterial", &W::useExistingMaterial)
      .Method("DrawTube", &W::DrawTube)
      .Method("SetMaterials", &W::SetMaterials)
      .Method("ToggleUpdate", &W::ToggleUpdate)
      .Method("SetAddStrippedWireToStart", &W::SetAddStrippedWireToStart)
      .Method("SetAddStrippedWireToEnd", &W::SetAddStrippedWireToEnd);
  using WR = WireReference;
  // Only the wires member is registered, and there are no operations, so wiring cannot call
  // anything through this entry itself.
  engine::RegisterClass<WR>("WireReference", kSystemModule, r)
      .Base<engine::Behaviour>()
      .Field("wires", &WR::wires);
  using WP = WirePlacementAction;
  // Adds fields to PlacementAction and no operations. The node members and snapTweenTime are
  // therefore set as data, and calls by name have to rely on what the base registers.
  engine::RegisterClass<WP>("WirePlacementAction", kSystemModule, r)
      .Base<InteractionSystem::PlacementAction>()
      .Field("anchoredNodes", &WP::anchoredNodes)
      .Field("mouseNode", &WP::mouseNode)
      .Field("guideNodes", &WP::guideNodes)
      .Field("snapTweenTime", &WP::snapTweenTime);
  using PN = WireDrawingPenNib;
  // isDrawing, lineStartPoint and lineEndPoint are registered along with settings such as size and
  // tolerance, so the state of a line in progress is part of the carried data. Wiring can preview,
  // commit or delete a wire by name, but no operation for starting one is listed.
  engine::RegisterClass<PN>("WireDrawingPenNib", kSystemModule, r)
      .Base<engine::Behaviour>()
      .Field("drugPoints", &PN::drugPoints)
      .Field("drawnWire", &PN::drawnWire)
      .Field("size", &PN::size)
      .Field("tolerance", &PN::tolerance)
      .Field("isDrawing", &PN::isDrawing)
      .Field("lineDrawingMode", &PN::lineDrawingMode)
      .Field("lineStartPoint", &PN::lineStartPoint)
      .Field("lineEndPoint", &PN::lineEndPoint)
      .Method("PreviewWire", &PN::PreviewWire)
      .Method("CommitWire", &PN::CommitWire)
      .Method("DeleteWire", &PN::DeleteWire);
}

}  // namespace
}  // namespace Quorvanta::Instruments

// The entry point stands at global scope, outside the Quorvanta namespaces, so the using directive
// is needed to call the helpers by their short names. It reaches into the unnamed namespace as
// well, which keeps those helpers private to this translation unit. The registry variable comes
// from the macro.
QV_REGISTER_TYPES(Instruments) {
  using namespace Quorvanta::Instruments;
  // Enumerations go first, then records, then classes, so that the simple types are known before
  // the components. Keep this order when adding a group. WireType is the exception, as it is
  // registered in the last step with the wire classes.
  RegisterEnums(registry);
  RegisterRecords(registry);
  RegisterTools(registry);
  // A helper that is defined above but not called in this list registers nothing, so a new group
  // needs a call here too.
  RegisterPoints(registry);
  RegisterWires(registry);
}
