/*
 * Makes a scene object a place the orbit camera can fly to, and turns clicks on it into the
 * controller's current target. Start gathers the colliders and, outside VR, registers with the
 * InteractionManager. A click can then arrive through EndInteract, OnPointerClick or both; the two
 * share TakeChoice, so one click selects once. ParentTarget and SanitizeView guard the authored
 * data against looping parent links and out-of-range view settings, and each logs its warning once
 * per target.
 */
#include "navigation/inspection/InspectionTarget.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/SystemModule.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionManager.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/vr/VrInspectorLocation.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(InspectionTarget) {
  using T = InspectionTarget;
  engine::RegisterClass<T>("Quorvanta.ViewHandling.InspectionTarget", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("objectGuid", &T::objectGuid)
      .SerializeField()
      .Field("LocationName", &T::LocationName)
      .Field("targetParent", &T::targetParent)
      .Field("includeInTeleporter", &T::includeInTeleporter)
      .Field("newWalkLocation", &T::newWalkLocation)
      .Field("TransitionTime", &T::TransitionTime)
      .Field("StartDistance", &T::StartDistance)
      .Field("StartAngle", &T::StartAngle)
      .Field("UseHorizontalRotation", &T::UseHorizontalRotation)
      .Field("MinHorizontalRotation", &T::MinHorizontalRotation)
      .Field("MaxHorizontalRotation", &T::MaxHorizontalRotation)
      .Field("UseVerticalRotation", &T::UseVerticalRotation)
      .Field("MinVerticalRotation", &T::MinVerticalRotation)
      .Field("MaxVerticalRotation", &T::MaxVerticalRotation)
      .Field("UseZoom", &T::UseZoom)
      .Field("MinDistance", &T::MinDistance)
      .Field("MaxDistance", &T::MaxDistance)
      .Field("PanRangeX", &T::PanRangeX)
      .Field("PanRangeY", &T::PanRangeY)
      .Field("useDynamicLimits", &T::useDynamicLimits)
      .Field("ElasticExit", &T::ElasticExit)
      .Field("ShowZoomLimits", &T::ShowZoomLimits)
      .Field("ShowStartDistance", &T::ShowStartDistance)
      .Field("ShowPanLimits", &T::ShowPanLimits)
      .Field("ArrowSize", &T::ArrowSize)
      .Field("ArrowColor", &T::ArrowColor)
      .Field("CubeColor", &T::CubeColor)
      .Field("LimitsColor", &T::LimitsColor)
      .Field("CubeSize", &T::CubeSize);
}

InspectionTarget::InspectionTarget()
    : objectGuid(engine::Guid::NewGuid().ToString()),
      interactionArgs{std::make_shared<InteractionSystem::InteractionArgs>()} {}

// Written by hand, so a new field must be added to this list or copies silently get its default.
// The copy keeps the source's objectGuid but gets its own interactionArgs, because copying the
// shared pointer would tie both targets to one object. Colliders, snap points and config are left
// out; Start builds them for the copy.
InspectionTarget::InspectionTarget(const InspectionTarget& other)
    : engine::Behaviour(other),
      IInteractable(other),
      IObjectGuidHolder(other),
      engine::IPointerClickHandler(other),
      objectGuid(other.objectGuid),
      LocationName(other.LocationName),
      targetParent(other.targetParent),
      includeInTeleporter(other.includeInTeleporter),
      VrLocation(other.VrLocation),
      newWalkLocation(other.newWalkLocation),
      TransitionTime(other.TransitionTime),
      StartDistance(other.StartDistance),
      StartAngle(other.StartAngle),
      UseHorizontalRotation(other.UseHorizontalRotation),
      MinHorizontalRotation(other.MinHorizontalRotation),
      MaxHorizontalRotation(other.MaxHorizontalRotation),
      UseVerticalRotation(other.UseVerticalRotation),
      MinVerticalRotation(other.MinVerticalRotation),
      MaxVerticalRotation(other.MaxVerticalRotation),
      UseZoom(other.UseZoom),
      MinDistance(other.MinDistance),
      MaxDistance(other.MaxDistance),
      PanRangeX(other.PanRangeX),
      PanRangeY(other.PanRangeY),
      useDynamicLimits(other.useDynamicLimits),
      ElasticExit(other.ElasticExit),
      ShowZoomLimits(other.ShowZoomLimits),
      ShowStartDistance(other.ShowStartDistance),
      ShowPanLimits(other.ShowPanLimits),
      ArrowSize(other.ArrowSize),
      ArrowColor(other.ArrowColor),
      CubeColor(other.CubeColor),
      LimitsColor(other.LimitsColor),
      CubeSize(other.CubeSize),
      interactionArgs{std::make_shared<InteractionSystem::InteractionArgs>()} {}

void InspectionTarget::Awake() {
  if (LocationName.empty() && sceneObject() != nullptr) LocationName = sceneObject()->name();
}

void InspectionTarget::Start() {
  // Emptied first so that a repeated Start doesn't list a collider twice.
  allColliders.clear();
  for (engine::Collider* collider : sceneObject()->GetComponents<engine::Collider>())
    allColliders.emplace_back(collider);
  snapPoints = {engine::Ref<engine::Transform>(transform())};
  config = std::make_shared<InteractionSystem::InteractionConfiguration>();
  config->legacy = true;
  // Comes last, when colliders, snap points and config are already in place. A target without
  // colliders, or any target in VR, isn't registered here.
  if (!engine::Application::isVR() && !allColliders.empty())
    InteractionSystem::InteractionManager::RegisterInteraction(this);
}

// One enabled collider is enough. Null references are skipped, and an empty list, as before Start,
// gives false.
bool InspectionTarget::IsInteractable() const {
  return std::any_of(allColliders.begin(), allColliders.end(), [](const auto& collider) {
    return collider.get() != nullptr && collider->enabled();
  });
}

namespace {
// A press and its release reach the target through the input device and, a frame apart at
// most, through the pointer event of the same click.
constexpr int32_t kOneClickFrames = 2;
}  // namespace

// Returns true for the first event of a click and false for its echo. With a choice taken on frame
// 100, a call on frame 101 is refused (1 <= 2); the next one accepted is on frame 104 or later,
// because the refused call moved the mark to 101.
bool InspectionTarget::TakeChoice() {
  const int32_t frame = engine::Time::frameCount();
  const bool taken = frame - chosenFrame_ <= kOneClickFrames;
  // Stored even when the call is refused, so the window slides along with a run of closely spaced
  // events.
  chosenFrame_ = frame;
  return !taken;
}

void InspectionTarget::EndInteract(InteractionSystem::InteractionDevice*, int32_t) {
  if (!TakeChoice()) return;
  if (InspectionController* camera = InspectionController::Instance())
    camera->InspectorObject(this);
}

void InspectionTarget::OnPointerClick(engine::PointerEventData&) {
  InspectionController* camera = InspectionController::Instance();
  // Tested before TakeChoice, so a click ignored here doesn't use up the choice for a following
  // event.
  if (camera == nullptr || !camera->AllowOrbiter) return;
  if (TakeChoice()) camera->InspectorObject(this);
}

// Returns the direct parent, but only after walking the whole chain above it. A loop anywhere on
// the way gives null: with A -> B -> C -> B, A has no parent although B itself is valid. Callers
// can therefore follow the result upwards without running forever.
InspectionTarget* InspectionTarget::ParentTarget() const {
  InspectionTarget* parent = targetParent.get();
  std::unordered_set<const InspectionTarget*> seen{this};
  for (InspectionTarget* at = parent; at != nullptr; at = at->targetParent.get()) {
    if (!seen.insert(at).second) {
      if (!warnedCycle_) {
        warnedCycle_ = true;
        engine::Log::Warning("Inspection target \"" + LocationName +
                                 "\": its targetParent chain loops; listed without a parent",
                             this);
      }
      return nullptr;
    }
  }
  return parent;
}

namespace {

constexpr float kMinimumDistance = 0.0001f;
constexpr float kLargest = 1e6f;

// A finite value within +-kLargest; NaN becomes `fallback`.
bool Bound(float& value, float fallback) {
  const float before = value;
  // Infinity keeps its sign and becomes plus or minus kLargest; only NaN takes the fallback.
  if (!std::isfinite(value)) value = std::isnan(value) ? fallback : std::copysign(kLargest, value);
  value = std::clamp(value, -kLargest, kLargest);
  // NaN differs from every value, so a replaced NaN counts as a change; the second test matters
  // only if the fallback were NaN too.
  return value != before && !(std::isnan(before) && std::isnan(value));
}

// An angle reduced into (-360, 360); NaN becomes 0.
bool BoundAngle(float& angle) {
  const float before = angle;
  // Infinity also becomes 0, since fmod of it would give NaN. For finite angles fmod keeps the
  // sign: -450 becomes -90.
  if (!std::isfinite(angle)) angle = 0.0f;
  angle = std::fmod(angle, 360.0f);
  return angle != before;
}

bool BoundAngle(int& angle) {
  const int before = angle;
  angle = angle % 360;
  // Exactly 360 or -360 turns into 0 without being reported, while 450 becomes 90 and is.
  return angle != before && std::abs(before) > 360;
}

}  // namespace

// The order matters: non-finite values go first, so the comparisons below work on real numbers,
// and StartDistance comes last because it falls back on the finished MinDistance. Afterwards 0 <
// MinDistance <= MaxDistance holds.
void InspectionTarget::SanitizeView() {
  bool changed = false;
  changed |= Bound(TransitionTime, 0.5f);
  if (TransitionTime < 0.0f) {
    TransitionTime = 0.0f;
    changed = true;
  }
  changed |= Bound(StartDistance, 1.0f);
  changed |= Bound(MinDistance, 0.1f);
  changed |= Bound(MaxDistance, 1.0f);
  changed |= Bound(PanRangeX, 0.0f);
  changed |= Bound(PanRangeY, 0.0f);
  // The ranges are full widths, so a negative one is read by its size: -4 becomes 4.
  if (PanRangeX < 0.0f || PanRangeY < 0.0f) {
    PanRangeX = std::abs(PanRangeX);
    PanRangeY = std::abs(PanRangeY);
    changed = true;
  }
  changed |= BoundAngle(StartAngle.x);
  changed |= BoundAngle(StartAngle.y);
  changed |= BoundAngle(MinHorizontalRotation);
  changed |= BoundAngle(MaxHorizontalRotation);
  changed |= BoundAngle(MinVerticalRotation);
  changed |= BoundAngle(MaxVerticalRotation);
  if (MinDistance < kMinimumDistance) {
    MinDistance = kMinimumDistance;
    changed = true;
  }
  if (MaxDistance < MinDistance) {
    std::swap(MinDistance, MaxDistance);
    // The swap can bring a too small MaxDistance into MinDistance, so the floor is applied again:
    // 0.1 and -2 end as 0.0001 and 0.1.
    MinDistance = std::max(MinDistance, kMinimumDistance);
    changed = true;
  }
  // Only a start distance below the floor is replaced; one outside the zoom limits stays as
  // authored.
  if (StartDistance < kMinimumDistance) {
    StartDistance = std::max(MinDistance, kMinimumDistance);
    changed = true;
  }
  // Values are corrected on every call, but only the first correction is logged.
  if (changed && !warnedView_) {
    warnedView_ = true;
    engine::Log::Warning("Inspection target \"" + LocationName +
                             "\": view settings out of range were brought into range",
                         this);
  }
}

// Covers the references the copy constructor carries over. allColliders and snapPoints aren't
// passed on, as Start refills them from the object itself.
void InspectionTarget::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  remap(targetParent);
  remap(VrLocation);
}

}  // namespace Quorvanta::ViewHandling
