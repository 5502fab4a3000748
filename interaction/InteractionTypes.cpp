// Registers the interaction system's components, records and enumerations, so that scenes
// can carry them and authored event wiring can call their operations by name.

#include "core/EventInstance.h"
#include "core/SystemModule.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "interaction/ActionBounds.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/AlignmentAction.h"
#include "interaction/AnimatorHelper.h"
#include "interaction/AttachPointMover.h"
#include "interaction/DefaultPositioner.h"
#include "interaction/GrabbableConfiguration.h"
#include "interaction/GrabbableObject.h"
#include "interaction/GroupAction.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionHighlight.h"
#include "interaction/LineGuide.h"
#include "interaction/MouseFollow.h"
#include "interaction/OutlineManager.h"
#include "interaction/PlacementAction.h"
#include "interaction/Rotator.h"
#include "interaction/SimpleAction.h"
#include "interaction/TriggerLoop.h"
#include "interaction/WiringAction.h"

namespace Quorvanta::InteractionSystem {
namespace {

// Ends in a dot so that a type name can be appended directly. Types known by a bare name are
// registered without it. It is defined ahead of the registration block at the end because objects
// at namespace scope in one source file are initialised in the order they are written.
const std::string kNs = "Quorvanta.InteractionSystem.";

// Pairs each enumerator with the text it is known by. The compiler checks the enumerator but not
// the text, and an enumerator without a Value line has no registered name, so extending an
// enumeration means adding a line here too.
void RegisterEnums(engine::Registry& r) {
  const char* m = kSystemModule;
  using C = StateTransitionCondition;
  // The conditions a state transition can wait for. The texts repeat the enumerators' spelling;
  // renaming an enumerator in the code does not require its text to change, and keeping the text
  // keeps authored data readable.
  engine::RegisterEnum<C>(kNs + "StateTransitionCondition", m, r)
      .Value("None", C::None)
      .Value("PointerClick", C::PointerClick)
      .Value("PointerUp", C::PointerUp)
      .Value("PointerEnter", C::PointerEnter)
      .Value("PointerExit", C::PointerExit)
      .Value("TriggerEnter", C::TriggerEnter)
      .Value("TriggerExit", C::TriggerExit)
      .Value("Time", C::Time)
      .Value("GazeEnter", C::GazeEnter)
      .Value("GazeExit", C::GazeExit)
      .Value("PointerDown", C::PointerDown)
      .Value("PlayerEnter", C::PlayerEnter)
      .Value("PlayerExit", C::PlayerExit)
      .Value("PushPull", C::PushPull)
      .Value("Twist", C::Twist)
      .Value("Placement", C::Placement)
      .Value("Shake", C::Shake)
      .Value("Dialog", C::Dialog);
  using Cmp = ConditionalComparator;
  engine::RegisterEnum<Cmp>(kNs + "ConditionalComparator", m, r)
      .Value("GreaterThan", Cmp::GreaterThan)
      .Value("LessThan", Cmp::LessThan)
      .Value("EqualTo", Cmp::EqualTo)
      .Value("NotEqualTo", Cmp::NotEqualTo);
  using Op = ConditionalCombinationOperator;
  // The capitals are needed on the C++ side as well: in lower case, and and or are operator tokens
  // and could not serve as enumerators.
  engine::RegisterEnum<Op>(kNs + "ConditionalCombinationOperator", m, r)
      .Value("AND", Op::AND)
      .Value("OR", Op::OR)
      .Value("NONE", Op::NONE);
  using Ut = UnifiedTrackType;
  engine::RegisterEnum<Ut>(kNs + "UnifiedTrackType", m, r)
      .Value("Snap", Ut::Snap)
      .Value("KeepRelativeOffset", Ut::KeepRelativeOffset)
      .Value("KeepRelativeOffsetAndRotation", Ut::KeepRelativeOffsetAndRotation)
      .Value("KeepRelativeRotation", Ut::KeepRelativeRotation)
      .Value("LockInPosition", Ut::LockInPosition);
  using Uc = UnifiedConstraintType;
  // The empty value is spelled NONE here and in ConditionalCombinationOperator, but None in
  // StateTransitionCondition, TrackAxes and ConstraintType. The texts follow each enumeration's
  // own spelling and must not be evened out on one side only.
  engine::RegisterEnum<Uc>(kNs + "UnifiedConstraintType", m, r)
      .Value("NONE", Uc::NONE)
      .Value("LockToPlane", Uc::LockToPlane)
      .Value("LockToLine", Uc::LockToLine)
      .Value("LockToAxes", Uc::LockToAxes)
      .Value("LockToLocalAxes", Uc::LockToLocalAxes);
  // Names the empty value and the three single axes; no combination of axes has a name of its own.
  engine::RegisterEnum<TrackAxes>(kNs + "TrackAxes", m, r)
      .Value("None", TrackAxes::None)
      .Value("X", TrackAxes::X)
      .Value("Y", TrackAxes::Y)
      .Value("Z", TrackAxes::Z);
  using Ct = ConstraintType;
  engine::RegisterEnum<Ct>(kNs + "ConstraintType", m, r)
      .Value("None", Ct::None)
      .Value("SingleCollider", Ct::SingleCollider)
      .Value("Line", Ct::Line)
      .Value("SnapOnly", Ct::SnapOnly)
      .Value("AnyCollider", Ct::AnyCollider);
  using L = TriggerLoopType;
  // These names start in lower case, unlike those of the neighbouring enumerations, and have to be
  // written that way where they are referred to by name.
  engine::RegisterEnum<L>(kNs + "TriggerLoopType", m, r)
      .Value("once", L::once)
      .Value("forward", L::forward)
      .Value("reverse", L::reverse)
      .Value("pingpong", L::pingpong);
  using T = ActionPose::TargetType;
  // The plus sign joins an enclosing type to the type nested in it, in the way .NET writes nested
  // type names. The same form is used for each nested type registered here, so a lookup with a dot
  // in its place asks for a different name.
  engine::RegisterEnum<T>(kNs + "ActionPose+TargetType", m, r)
      .Value("Single", T::Single)
      .Value("Hierarchy", T::Hierarchy);
  using W = TweenerItem::TweenType;
  // Interaction::DoSingleTween branches on these values. A new one needs a line here to be
  // nameable and a branch there to have an effect, as the default case there simply returns.
  engine::RegisterEnum<W>(kNs + "TweenerItem+TweenType", m, r)
      .Value("Position", W::Position)
      .Value("Rotation", W::Rotation)
      .Value("Scale", W::Scale)
      .Value("RotateBy", W::RotateBy)
      .Value("TranslateBy", W::TranslateBy)
      .Value("Pose", W::Pose)
      .Value("Color", W::Color)
      .Value("Blend", W::Blend);
}

// Registers the data that components carry: fields only, without a base or callable methods. A
// member that gets no Field line is unknown to the registry, so adding one to a record means
// adding it here as well.
void RegisterRecords(engine::Registry& r) {
  const char* m = kSystemModule;
  engine::RegisterStruct<InteractionStateTransition>(kNs + "InteractionStateTransition", m, r)
      .Field("TransitionCondition", &InteractionStateTransition::TransitionCondition)
      .Field("NextStateName", &InteractionStateTransition::NextStateName)
      .Field("InteractionParameter1", &InteractionStateTransition::InteractionParameter1)
      .Field("InteractionParameter2", &InteractionStateTransition::InteractionParameter2)
      .Field("TweenName", &InteractionStateTransition::TweenName)
      .Field("InteractionBool", &InteractionStateTransition::InteractionBool)
      .Field("InteractionFloat", &InteractionStateTransition::InteractionFloat);
  engine::RegisterStruct<InteractionConditional>(kNs + "InteractionConditional", m, r)
      .Field("target", &InteractionConditional::target)
      .Field("componentIndex", &InteractionConditional::componentIndex)
      .Field("propertyName", &InteractionConditional::propertyName)
      .Field("propertyValue", &InteractionConditional::propertyValue)
      .Field("targetType", &InteractionConditional::targetType)
      .Field("comparator", &InteractionConditional::comparator)
      .Field("combinationOperator", &InteractionConditional::combinationOperator);
  engine::RegisterStruct<ConditionalTransition>(kNs + "ConditionalTransition", m, r)
      .Field("stateToTransitionToName", &ConditionalTransition::stateToTransitionToName)
      .Field("conditionals", &ConditionalTransition::conditionals);
  using ST = InteractionStateTypeList::InteractionStateType;
  // The five fields are the ones InteractionStateTypeList::Parse reads from the catalogue text,
  // under the same keys. A new field has to be added in both places to arrive by both routes. The
  // icon is not listed because it is built from the glyph fields on request.
  engine::RegisterStruct<ST>(kNs + "InteractionStateTypeList+InteractionStateType", m, r)
      .Field("name", &ST::name)
      .Field("altNames", &ST::altNames)
      .Field("fontName", &ST::fontName)
      .Field("glyphName", &ST::glyphName)
      .Field("glyphUnicode", &ST::glyphUnicode);
  // Names differ in their first letter's case, as in Name beside feedback. Each text repeats its
  // member exactly, so the mixture is part of the registered names and is not a matter of style.
  engine::RegisterClass<InteractionState>(kNs + "InteractionState", m, r)
      .Field("hasNodePosition", &InteractionState::hasNodePosition)
      .Field("nodePosition", &InteractionState::nodePosition)
      .Field("Name", &InteractionState::Name)
      .Field("feedback", &InteractionState::feedback)
      .Field("Transitions", &InteractionState::Transitions)
      .Field("DialogOptions", &InteractionState::DialogOptions)
      .Field("ConditionalTransitions", &InteractionState::ConditionalTransitions)
      .Field("StateEntry", &InteractionState::StateEntry)
      .Field("StateExit", &InteractionState::StateExit);
  // Registered as a plain value: a pose tween copies its final pose and stores the copy in
  // Interaction::startingPose when it is done.
  engine::RegisterStruct<ActionPose>(kNs + "ActionPose", m, r)
      .Field("children", &ActionPose::children)
      .Field("poseName", &ActionPose::poseName)
      .Field("position", &ActionPose::position)
      .Field("rotation", &ActionPose::rotation)
      .Field("scale", &ActionPose::scale)
      .Field("legacy", &ActionPose::legacy)
      .Field("poseTarget", &ActionPose::poseTarget)
      .Field("targetType", &ActionPose::targetType)
      .Field("childrenHaveTargets", &ActionPose::childrenHaveTargets);
  // One flat record serves all tween types, and which fields count depends on Type: endValue for
  // Blend, the colours, propertyName and targetIndex for Color, the poses for Pose, start and end
  // for the movements. The id of the running tween is not registered, since it is handed out anew
  // at each start. Some registered fields also change in play: current follows rotations,
  // isForward can be flipped and transitionTime replaced by DoTweens, and relative tweens rewrite
  // start and end.
  engine::RegisterClass<TweenerItem>(kNs + "TweenerItem", m, r)
      .Field("alwaysStartFromCurrent", &TweenerItem::alwaysStartFromCurrent)
      .Field("Type", &TweenerItem::Type)
      .Field("CurveType", &TweenerItem::CurveType)
      .Field("target", &TweenerItem::target)
      .Field("start", &TweenerItem::start)
      .Field("end", &TweenerItem::end)
      .Field("current", &TweenerItem::current)
      .Field("startColor", &TweenerItem::startColor)
      .Field("endColor", &TweenerItem::endColor)
      .Field("endValue", &TweenerItem::endValue)
      .Field("poses", &TweenerItem::poses)
      .Field("poseTransitionTimes", &TweenerItem::poseTransitionTimes)
      .Field("name", &TweenerItem::name)
      .Field("transitionTime", &TweenerItem::transitionTime)
      .Field("delayTime", &TweenerItem::delayTime)
      .Field("isForward", &TweenerItem::isForward)
      .Field("revealed", &TweenerItem::revealed)
      .Field("useQuaternions", &TweenerItem::useQuaternions)
      .Field("propertyName", &TweenerItem::propertyName)
      .Field("propertyNameID", &TweenerItem::propertyNameID)
      .Field("targetIndex", &TweenerItem::targetIndex);
  engine::RegisterStruct<ActionObjectEventListener>(kNs + "ActionObjectEventListener", m, r)
      .Field("eventListenedFor", &ActionObjectEventListener::eventListenedFor)
      .Field("stateToTransitionTo", &ActionObjectEventListener::stateToTransitionTo);
  using GC = GrabbableConfiguration;
  // Several settings come in pairs with the prefixes vr and ss, such as vrConstraints and
  // ssConstraints. They are separate entries, so setting one leaves the other as it was.
  // vrTrackingType and ssHandles stand alone, without a counterpart under the other prefix.
  engine::RegisterClass<GC>(kNs + "GrabbableConfiguration", m, r)
      .Field("vrTrackingType", &GC::vrTrackingType)
      .Field("vrConstraints", &GC::vrConstraints)
      .Field("ssConstraints", &GC::ssConstraints)
      .Field("vrAxesConstraints", &GC::vrAxesConstraints)
      .Field("ssAxesConstraints", &GC::ssAxesConstraints)
      .Field("glovePose", &GC::glovePose)
      .Field("trackedObject", &GC::trackedObject)
      .Field("callingObject", &GC::callingObject)
      .Field("colliders", &GC::colliders)
      .Field("platformGrabHandle", &GC::platformGrabHandle)
      .Field("canZoom", &GC::canZoom)
      .Field("startScale", &GC::startScale)
      .Field("grabHandleParent", &GC::grabHandleParent)
      .Field("collidingPlane", &GC::collidingPlane)
      .Field("grabOffset", &GC::grabOffset)
      .Field("internalBounds", &GC::internalBounds)
      .Field("externalBounds", &GC::externalBounds)
      .Field("constraintLine", &GC::constraintLine)
      .Field("releaseOnUnuse", &GC::releaseOnUnuse)
      .Field("toggleGrab", &GC::toggleGrab)
      .Field("layerMask", &GC::layerMask)
      .Field("ssHandles", &GC::ssHandles);
  using IC = InteractionConfiguration;
  // Has its own grabHandleParent, separate from the field of that name in GrabbableConfiguration.
  // The handles are split three ways: one ss handle, and one vr handle for each side.
  engine::RegisterClass<IC>(kNs + "InteractionConfiguration", m, r)
      .Field("grabHandleParent", &IC::grabHandleParent)
      .Field("ssHandle", &IC::ssHandle)
      .Field("vrHandleLeft", &IC::vrHandleLeft)
      .Field("vrHandleRight", &IC::vrHandleRight)
      .Field("snapPoint", &IC::snapPoint)
      .Field("constraintType", &IC::constraintType)
      .Field("distFromScreen", &IC::distFromScreen)
      .Field("enableVRSnapping", &IC::enableVRSnapping)
      .Field("hideGlove", &IC::hideGlove)
      .Field("placementFilter", &IC::placementFilter)
      .Field("legacy", &IC::legacy)
      .Field("ignoreRotation", &IC::ignoreRotation)
      .Field("sensePointOverride", &IC::sensePointOverride)
      .Field("distanceGrab", &IC::distanceGrab)
      .Field("useLineRenderer", &IC::useLineRenderer)
      .Field("blockByColliders", &IC::blockByColliders);
  // The full name is written out because this type is registered one namespace above the others,
  // and kNs would put it in the wrong one. TimeToExcecute is the registered spelling; correcting
  // the text alone would cut it off from data stored under that name.
  engine::RegisterStruct<EventInstance>("Quorvanta.EventInstance", m, r)
      .Field("helpText", &EventInstance::helpText)
      .Field("TimeToExcecute", &EventInstance::TimeToExcecute)
      .Field("myEvent", &EventInstance::myEvent);
}

// Registers the base of the action classes. What is listed here reaches them through their Base
// entries, so they do not repeat it.
void RegisterInteraction(engine::Registry& r) {
  using I = Interaction;
  // JsonIgnore marks the field directly before it, here CurrentStateName and interactionFinished,
  // so a field inserted between the two would take over the mark. Interact, DoTweens and
  // stopTweens are overloaded, and the casts choose which version can be called by name: DoTweens
  // with a key alone, which plays in the stored direction, and stopTweens without arguments, which
  // ends the tweens of all keys. A method listed without a cast becomes ambiguous as soon as it
  // gains an overload. tweenPosition goes through its accessors instead of exposing the member
  // behind it.
  engine::RegisterClass<I>(kNs + "Interaction", kSystemModule, r)
      .Base<engine::Behaviour>()
      .Field("id", &I::id)
      .Field("objectGuid", &I::objectGuid)
      .Field("poses", &I::poses)
      .Field("FirstStateName", &I::FirstStateName)
      .Field("blockedByColliders", &I::blockedByColliders)
      .Field("states", &I::states)
      .Field("tweenList", &I::tweenList)
      .Field("eventListeners", &I::eventListeners)
      .Field("outlineIsOccluded", &I::outlineIsOccluded)
      .Field("CurrentStateName", &I::CurrentStateName)
      .JsonIgnore()
      .Field("interactionFinished", &I::interactionFinished)
      .JsonIgnore()
      .Field("interactionConfiguration", &I::interactionConfiguration)
      .Field("selectionHighlights", &I::selectionHighlights)
      .Field("deviceSnapFilter", &I::deviceSnapFilter)
      .Field("deviceSnapPoints", &I::deviceSnapPoints)
      .Method("TransitionToState", &I::TransitionToState)
      .Method("TransitionAfterTime", &I::TransitionAfterTime)
      .Method("changeState", &I::changeState)
      .Method("GenerateInteractionArgs", &I::GenerateInteractionArgs)
      .Method("Interact", static_cast<void (I::*)()>(&I::Interact))
      .Method("DoTweens", static_cast<void (I::*)(const std::string&)>(&I::DoTweens))
      .Method("UndoTweens", &I::UndoTweens)
      .Method("stopTweens", static_cast<void (I::*)()>(&I::stopTweens))
      .Method("DoBlendShape", &I::DoBlendShape)
      .Method("AssessmentActionComplete", &I::AssessmentActionComplete)
      .Method("DisplayAlert", &I::DisplayAlert)
      .Method("DisplayTransitionDialogue", &I::DisplayTransitionDialogue)
      .Method("DisplayStateTransitionDialog", &I::DisplayStateTransitionDialog)
      .Method("SetMeshTransparency", &I::SetMeshTransparency)
      .Property("tweenPosition", &I::tweenPosition, &I::tweenPosition)
      .Field("totalAnimationTime", &I::totalAnimationTime);
}

// Registers ActionObject on top of Interaction, then six classes on top of ActionObject. The order
// keeps each base ahead of the classes derived from it, and a new action class fits in after
// ActionObject.
void RegisterActionObject(engine::Registry& r) {
  using S = ActionState;
  // This enumeration is registered next to the class that works with it, not in RegisterEnums, so
  // look here when adding a state.
  engine::RegisterEnum<S>(kNs + "ActionState", kSystemModule, r)
      .Value("Inactive", S::Inactive)
      .Value("Active", S::Active)
      .Value("Correct", S::Correct)
      .Value("Incorrect", S::Incorrect)
      .Value("Independent", S::Independent);
  using A = ActionObject;
  // Only what ActionObject adds is listed; states, tweens and transitions come with the
  // Interaction base. The JsonIgnore belongs to isFinished above it, which keeps that piece of
  // run-time progress out of the JSON, as interactionFinished is kept out in the base.
  engine::RegisterClass<A>(kNs + "ActionObject", kSystemModule, r)
      .Base<Interaction>()
      .Field("OnFinishActions", &A::OnFinishActions)
      .Field("isHighlightAction", &A::isHighlightAction)
      .Field("requiresConfirmation", &A::requiresConfirmation)
      .Field("EventName", &A::EventName)
      .Field("isChallenge", &A::isChallenge)
      .Field("isEvaluation", &A::isEvaluation)
      .Field("activateChildrenOnFinish", &A::activateChildrenOnFinish)
      .Field("disableOnFinish", &A::disableOnFinish)
      .Field("isFinished", &A::isFinished)
      .JsonIgnore()
      .Field("isChildAction", &A::isChildAction)
      .Field("showTweens", &A::showTweens)
      .Field("isOn", &A::isOn)
      .Field("GlowStates", &A::GlowStates)
      .Method("Initialize", &A::Initialize)
      .Method("OnFinish", &A::OnFinish)
      .Method("ToggleTrainer", &A::ToggleTrainer)
      .Method("ResetAction", &A::ResetAction)
      .Method("ActivateChildren", &A::ActivateChildren)
      .Method("SetActionState", &A::SetActionState)
      .Method("Skip", &A::Skip)
      .Method("ShowToast", &A::ShowToast)
      .Method("ShowInfo", &A::ShowInfo);
  // Adds a single field and a single method; the rest of what can be set or called on it comes
  // from ActionObject and Interaction.
  engine::RegisterClass<SimpleAction>(kNs + "SimpleAction", kSystemModule, r)
      .Base<ActionObject>()
      .Field("isToggle", &SimpleAction::isToggle)
      .Method("DoOnInteract", &SimpleAction::DoOnInteract);
  // Authored in the global namespace.
  engine::RegisterClass<GrabbableObject>("GrabbableObject", kSystemModule, r)
      .Base<ActionObject>()
      .Field("ReturnWhenOutOfRange", &GrabbableObject::ReturnWhenOutOfRange)
      .Field("ReturnDistance", &GrabbableObject::ReturnDistance)
      .Field("ReturnTime", &GrabbableObject::ReturnTime)
      .Field("VelocityMultiplier", &GrabbableObject::VelocityMultiplier)
      .Field("AngularVelocityMultiplier", &GrabbableObject::AngularVelocityMultiplier)
      .Method("OnUngrab", &GrabbableObject::OnUngrab);
  // Its planeCollider is an entry of its own. PlacementAction and AlignmentAction register one
  // under the same name, but ActionObject does not, so the field cannot be reached through the
  // common base.
  engine::RegisterClass<WiringAction>(kNs + "WiringAction", kSystemModule, r)
      .Base<ActionObject>()
      .Field("planeCollider", &WiringAction::planeCollider)
      .Field("inBounds", &WiringAction::inBounds)
      .Field("WireObject", &WiringAction::WireObject);
  using P = PlacementAction;
  // The last field is registered as _grabbableConfiguration although the member has no underscore,
  // so data must use the underscored name and code the plain one. The class name matters elsewhere
  // too: Interaction::DoSingleTween passes "PlacementAction" to IsKindOf to decide where a
  // rotation starts, so check there before renaming the class.
  engine::RegisterClass<P>(kNs + "PlacementAction", kSystemModule, r)
      .Base<ActionObject>()
      .Field("bound", &P::bound)
      .Field("planeCollider", &P::planeCollider)
      .Field("OnClickActions", &P::OnClickActions)
      .Field("PlacementGuide", &P::PlacementGuide)
      .Field("snapPosition", &P::snapPosition)
      .Field("snapRotation", &P::snapRotation)
      .Field("trackedObject", &P::trackedObject)
      .Field("GrabHandle", &P::GrabHandle)
      .Field("GrabOffset", &P::GrabOffset)
      .Field("ReleaseOnUnuse", &P::ReleaseOnUnuse)
      .Field("_grabbableConfiguration", &P::grabbableConfiguration)
      .Method("SnapToStart", &P::SnapToStart)
      .Method("OnPlaceActions", &P::OnPlaceActions)
      .Method("StartPlacing", &P::StartPlacing)
      .Method("HighlightCorrectActionBound", &P::HighlightCorrectActionBound);
  using AA = AlignmentAction;
  // Has the same four names as the axis enumeration of MouseFollow, but the two are different C++
  // types and each needs its own registration. A value added to one does not appear in the other.
  engine::RegisterEnum<AA::AxisType>(kNs + "AlignmentAction+AxisType", kSystemModule, r)
      .Value("X", AA::AxisType::X)
      .Value("Y", AA::AxisType::Y)
      .Value("Z", AA::AxisType::Z)
      .Value("Plane", AA::AxisType::Plane);
  // rotationType and AlignmentAxis are two separate settings. ConfirmAlignment and CheckBounds are
  // given without casts, so each has to stay a single overload.
  engine::RegisterClass<AA>(kNs + "AlignmentAction", kSystemModule, r)
      .Base<ActionObject>()
      .Field("AlignmentAxis", &AA::AlignmentAxis)
      .Field("bound", &AA::bound)
      .Field("rotationType", &AA::rotationType)
      .Field("planeCollider", &AA::planeCollider)
      .Field("OnClickActions", &AA::OnClickActions)
      .Method("ConfirmAlignment", &AA::ConfirmAlignment)
      .Method("CheckBounds", &AA::CheckBounds);
  // ChildActions and childActionIDs are both registered, one starting with a capital and the other
  // not. They are independent entries: filling one through the registry does not fill the other.
  engine::RegisterClass<GroupAction>(kNs + "GroupAction", kSystemModule, r)
      .Base<ActionObject>()
      .Field("ChildActions", &GroupAction::ChildActions)
      .Field("childActionIDs", &GroupAction::childActionIDs);
}

// Registers the helper components. Each has engine::Behaviour as its direct base and none builds
// on another, so their order among themselves follows no inheritance, unlike that of the action
// classes.
void RegisterComponents(engine::Registry& r) {
  const char* m = kSystemModule;
  // SetFilter and SetId are registered as methods beside the plain field boundsId, so wiring can
  // change a bound while the program runs as well as having it set up in the scene.
  engine::RegisterClass<ActionBounds>(kNs + "ActionBounds", m, r)
      .Base<engine::Behaviour>()
      .Field("highlights", &ActionBounds::highlights)
      .Field("isExternal", &ActionBounds::isExternal)
      .Field("BoundsEvent", &ActionBounds::BoundsEvent)
      .Field("boundsId", &ActionBounds::boundsId)
      .Field("showGizmo", &ActionBounds::showGizmo)
      .Method("SetFilter", &ActionBounds::SetFilter)
      .Method("SetId", &ActionBounds::SetId);
  using H = InteractionHighlight;
  // Blinking is described by fields and driven by methods: the colours, sizes, blinkRate and delay
  // are data, while BeginBlink and EndBlink are the calls that wiring can make.
  engine::RegisterClass<H>(kNs + "InteractionHighlight", m, r)
      .Base<engine::Behaviour>()
      .Field("startColor", &H::startColor)
      .Field("endColor", &H::endColor)
      .Field("blinkRate", &H::blinkRate)
      .Field("assetHighlight", &H::assetHighlight)
      .Field("minSize", &H::minSize)
      .Field("maxSize", &H::maxSize)
      .Field("maxSizeAdditional", &H::maxSizeAdditional)
      .Field("primitiveType", &H::primitiveType)
      .Field("scale", &H::scale)
      .Field("orientation", &H::orientation)
      .Field("offset", &H::offset)
      .Field("useArrowPointer", &H::useArrowPointer)
      .Field("delay", &H::delay)
      .Field("showGizmo", &H::showGizmo)
      .Field("matchCollider", &H::matchCollider)
      .Field("colliderToMimic", &H::colliderToMimic)
      .Field("meshRenderer", &H::meshRenderer)
      .Method("BeginBlink", &H::BeginBlink)
      .Method("EndBlink", &H::EndBlink)
      .Method("SetToDefault", &H::SetToDefault)
      .Method("AdjustScale", &H::AdjustScale);
  // Authored in the global namespace.
  engine::RegisterClass<AttachPointMover>("AttachPointMover", m, r)
      .Base<engine::Behaviour>()
      .Field("interacton", &AttachPointMover::interacton)
      .Field("end1", &AttachPointMover::end1)
      .Field("end2", &AttachPointMover::end2)
      .Field("rightHand", &AttachPointMover::rightHand);
  using AOC = ActionObjectController;
  // Registers methods but no fields, as DefaultPositioner and AnimatorHelper do: they can be
  // placed in a scene and called, but offer no settings of their own through the registry.
  engine::RegisterClass<AOC>(kNs + "ActionObjectController", m, r)
      .Base<engine::Behaviour>()
      .Method("FindAssessmentParameter", &AOC::FindAssessmentParameter)
      .Method("UpdateAttemptWithAssessmentStates", &AOC::UpdateAttemptWithAssessmentStates);
  // ResetTransform is overloaded, and the cast picks the version without arguments, the one that
  // wiring can call with nothing to pass.
  engine::RegisterClass<DefaultPositioner>(kNs + "DefaultPositioner", m, r)
      .Base<engine::Behaviour>()
      .Method("SetAsDefault", &DefaultPositioner::SetAsDefault)
      .Method("ResetTransform",
              static_cast<void (DefaultPositioner::*)()>(&DefaultPositioner::ResetTransform))
      .Method("ResetParent", &DefaultPositioner::ResetParent);
  // playLoop and stopLoop keep their lower-case first letter while Initialize has a capital; calls
  // by name must follow the spelling of each.
  engine::RegisterClass<TriggerLoop>(kNs + "TriggerLoop", m, r)
      .Base<engine::Behaviour>()
      .Field("playOnStart", &TriggerLoop::playOnStart)
      .Field("LoopLength", &TriggerLoop::LoopLength)
      .Field("loopType", &TriggerLoop::loopType)
      .Field("EventLoop", &TriggerLoop::EventLoop)
      .Method("playLoop", &TriggerLoop::playLoop)
      .Method("stopLoop", &TriggerLoop::stopLoop)
      .Method("Initialize", &TriggerLoop::Initialize);
  // The three operations are methods with no registered setting beside them, so whatever they need
  // has to come with the call or from the component itself.
  engine::RegisterClass<AnimatorHelper>(kNs + "AnimatorHelper", m, r)
      .Base<engine::Behaviour>()
      .Method("SetBoolTrue", &AnimatorHelper::SetBoolTrue)
      .Method("SetBoolFalse", &AnimatorHelper::SetBoolFalse)
      .Method("SetTrigger", &AnimatorHelper::SetTrigger);
  // CurrentSpeed is registered beside NormalSpeed, so both can be given in a scene; they are
  // separate values, and setting one through the registry does not adjust the other.
  engine::RegisterClass<Rotator>(kNs + "Rotator", m, r)
      .Base<engine::Behaviour>()
      .Field("rotationVector", &Rotator::rotationVector)
      .Field("turnedOn", &Rotator::turnedOn)
      .Field("CurrentSpeed", &Rotator::CurrentSpeed)
      .Field("NormalSpeed", &Rotator::NormalSpeed)
      .Method("startSpinning", &Rotator::startSpinning)
      .Method("stopSpinning", &Rotator::stopSpinning)
      .Method("stopAction", &Rotator::stopAction);
  // MouseFollow and its enumeration sit in the outer C++ namespace but are registered under bare
  // names. The C++ qualification and the registered name are independent, so moving the class in
  // the code need not change the text.
  engine::RegisterEnum<Quorvanta::MouseFollow::AxisType>("MouseFollow+AxisType", m, r)
      .Value("X", Quorvanta::MouseFollow::AxisType::X)
      .Value("Y", Quorvanta::MouseFollow::AxisType::Y)
      .Value("Z", Quorvanta::MouseFollow::AxisType::Z)
      .Value("Plane", Quorvanta::MouseFollow::AxisType::Plane);
  // The field is called Axis and its enumeration AxisType; the enumeration is registered just
  // above, under the bare name of this class followed by a plus sign.
  engine::RegisterClass<Quorvanta::MouseFollow>("MouseFollow", m, r)
      .Base<engine::Behaviour>()
      .Field("planeCollider", &Quorvanta::MouseFollow::planeCollider)
      .Field("yOffset", &Quorvanta::MouseFollow::yOffset)
      .Field("zOffset", &Quorvanta::MouseFollow::zOffset)
      .Field("Axis", &Quorvanta::MouseFollow::Axis);
  using MFR = Quorvanta::MouseFollowRotation;
  // As with the axis above, the enumeration is RotationType and the field that the class registers
  // is Rotation, so the two names are not interchangeable.
  engine::RegisterEnum<MFR::RotationType>("MouseFollowRotation+RotationType", m, r)
      .Value("Spin", MFR::RotationType::Spin)
      .Value("Pivot", MFR::RotationType::Pivot);
  engine::RegisterClass<MFR>("MouseFollowRotation", m, r)
      .Base<engine::Behaviour>()
      .Field("planeCollider", &MFR::planeCollider)
      .Field("speed", &MFR::speed)
      .Field("Rotation", &MFR::Rotation);
  // Carries the namespace prefix, unlike Outline2 and OutlineBake below, which are registered
  // under bare names even though all three are outline components. Adding the prefix to those two
  // would change the names they are found by.
  engine::RegisterClass<OutlineManager>(kNs + "OutlineManager", m, r)
      .Base<engine::Behaviour>()
      .Field("fillColorSS", &OutlineManager::fillColorSS)
      .Field("fillColorVR", &OutlineManager::fillColorVR);
  engine::RegisterClass<Outline2>("Outline2", m, r)
      .Base<engine::Behaviour>()
      .Field("applyToChildren", &Outline2::applyToChildren);
  // The mesh is a registered field as well as the subject of BakeMesh and ClearMesh, so it can be
  // assigned in the scene without a call to either.
  engine::RegisterClass<OutlineBake>("OutlineBake", m, r)
      .Base<engine::Behaviour>()
      .Field("mesh", &OutlineBake::mesh)
      .Method("BakeMesh", &OutlineBake::BakeMesh)
      .Method("ClearMesh", &OutlineBake::ClearMesh);
  // start and end are fields of this component and have nothing to do with those of TweenerItem,
  // which are registered under the same two names on another type.
  engine::RegisterClass<LineGuide>(kNs + "LineGuide", m, r)
      .Base<engine::Behaviour>()
      .Field("start", &LineGuide::start)
      .Field("end", &LineGuide::end)
      .Field("lineRenderer", &LineGuide::lineRenderer);
  // Authored on a collider that stands in for another object; the resolved target is not
  // stored.
  engine::RegisterClass<ProxyForInteraction>(kNs + "ProxyForInteraction", m, r)
      .Base<engine::Behaviour>()
      .Field("proxyFor", &ProxyForInteraction::proxyFor);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem

// Entry point that hands the registry to the helpers above. It stands outside the namespaces, and
// the using directive makes the helpers visible here, including those in the unnamed namespace. A
// new Register function has no effect until it is called from this block.
QV_REGISTER_TYPES(InteractionSystem) {
  using namespace Quorvanta::InteractionSystem;
  // Enumerations and records go in ahead of the components whose fields are built from them.
  RegisterEnums(registry);
  RegisterRecords(registry);
  RegisterInteraction(registry);
  // Stays after RegisterInteraction, because ActionObject names Interaction as its base and the
  // code registers bases first.
  RegisterActionObject(registry);
  RegisterComponents(registry);
}
