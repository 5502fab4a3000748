/*
 * Runs a point that probes attach to: it leaves the interaction manager while a probe is on it and
 * registers again when the probe goes. ProbeAttached is the hub; it raises the attach or detach
 * event, which OnEnable connects to DoAttachAction and DoDetachAction, and these build and remove
 * a row of extra length points where that is configured. The success and failure setters change a
 * flag and then recompute colour and blinking through SetHighlighting.
 */
#include "instruments/MeasurementAction.h"

#include <algorithm>

#include "core/ActivityContext.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Application.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionHighlight.h"
#include "interaction/InteractionManager.h"

namespace Quorvanta::Instruments {

using InteractionSystem::InteractionManager;

namespace {
constexpr float kInchesPerMetre = 39.37008f;
}

MeasurementAction::MeasurementAction() = default;
// The highlight, the attached probe, the nearby points and the event connections are not listed,
// so a clone does not take over its source's probe or extra points.
MeasurementAction::MeasurementAction(const MeasurementAction& other)
    : ActionObject(other),
      Measurement(other.Measurement),
      generateNearbyMeasurementActions(other.generateNearbyMeasurementActions),
      m_NumberOfMeasurePoints(other.m_NumberOfMeasurePoints),
      m_MeasurementOffset(other.m_MeasurementOffset),
      m_Accuracy(other.m_Accuracy),
      rangeOverride(other.rangeOverride),
      decimalPlaces(other.decimalPlaces),
      dontResetProbeOnMeasurementChange(other.dontResetProbeOnMeasurementChange),
      activeColor(other.activeColor),
      startColor(other.startColor),
      successColor(other.successColor),
      failureColor(other.failureColor),
      OnCorrectMark(other.OnCorrectMark) {}
MeasurementAction::~MeasurementAction() = default;

void MeasurementAction::RemapRefs(const engine::RefRemap& remap) {
  ActionObject::RemapRefs(remap);
  remap(_highlight);
  remap(m_NearbyMeasurements);
  remap(probeAttached);
}

int32_t MeasurementAction::ClampedDecimalPlaces() const {
  return std::clamp(decimalPlaces, 0, 7);
}

// Spaces the points one inch apart around index count / 2. For 5 points the offsets run from -2 to
// +2 inches, or -0.0508 to 0.0508 m; for 4 they run from -2 to +1, with one more point on the
// negative side.
float MeasurementAction::NearbyOffset(int32_t index, int32_t count) {
  return static_cast<float>(index - count / 2) / kInchesPerMetre;
}

void MeasurementAction::Start() {
  ActionObject::Start();
  if (engine::Application::isVR()) sceneObject()->layer(0);
  EnsureHighlight();
  if (!interactionConfiguration)
    interactionConfiguration = std::make_shared<InteractionSystem::InteractionConfiguration>();
  // Snapping is forced for legacy configurations only; others keep their own setting.
  if (interactionConfiguration->legacy) interactionConfiguration->enableVRSnapping = true;
  interactionConfiguration->useLineRenderer = true;
  // A combined type registers under a text no single-type probe filters on.
  const auto bits = static_cast<uint32_t>(Measurement);
  // Clearing the lowest set bit leaves something only when several types are set: 6 & 5 is 4 and
  // warns, 4 & 3 is 0 and does not. The flag limits this to one warning per object.
  if (!warnedCombined_ && bits != 0 && (bits & (bits - 1)) != 0) {
    warnedCombined_ = true;
    engine::Log::Warning("Measurement point " + name() + " accepts \"" + ToString(Measurement) +
                             "\": no single probe type snaps to a combined type",
                         this);
  }
}

// Takes a highlight already on the object before adding a new one. Start colour and blink rate are
// set just when it is first found, so repeated calls do not undo later colour changes.
void MeasurementAction::EnsureHighlight() {
  if (_highlight) return;
  auto* highlight = GetComponent<InteractionSystem::InteractionHighlight>();
  if (highlight == nullptr)
    highlight = sceneObject()->AddComponent<InteractionSystem::InteractionHighlight>();
  highlight->startColor = startColor;
  highlight->blinkRate = 0.5f;
  _highlight = highlight;
}

// The connections made here are dropped in OnDisable, so a disabled point does not react to its
// attach events and enabling it again does not stack handlers.
void MeasurementAction::OnEnable() {
  ActionObject::OnEnable();
  MeasurementAction* self = this;
  attachConnection_ =
      OnProbeAttached.Connect(engine::Delegate<>([self] { self->DoAttachAction(); }));
  detachConnection_ =
      OnProbeDetached.Connect(engine::Delegate<>([self] { self->DoDetachAction(); }));
}

void MeasurementAction::OnDisable() {
  Interaction::OnDisable();
  attachConnection_.Disconnect();
  detachConnection_.Disconnect();
}

// A point among the device's snaps is treated like the end of a hover. While the action is active
// the blink is left running when the device moves away, and a point with a probe on it never
// starts one here.
bool MeasurementAction::Highlight(InteractionSystem::InteractionDevice* device, bool on) {
  const bool heldByDevice =
      device != nullptr && std::find(device->snaps.begin(), device->snaps.end(),
                                     static_cast<IInteractable*>(this)) != device->snaps.end();
  if (heldByDevice || !on) {
    if (_highlight && !activeAction()) _highlight->EndBlink();
  } else if (!probeAttached) {
    SetHighlightColor();
    if (_highlight) _highlight->BeginBlink();
  }
  return false;
}

void MeasurementAction::EndInteract(InteractionSystem::InteractionDevice* device, int32_t success) {
  (void)device;
  (void)success;
}

// The attach branch needs the probe's current point to refer back to this object, so the probe
// must have set that point before the call. probeAttached is assigned before the events are
// raised, because DoAttachAction reads it.
void MeasurementAction::ProbeAttached(Probe* probe, bool attached) {
  probeAttached = attached ? probe : nullptr;
  const Probe::MeasurementPoint* point = probe != nullptr ? probe->currentMP() : nullptr;
  if (attached && point != nullptr && point->ma.get() == this) {
    InteractionManager::UnregisterInteraction(this);
    if (_highlight) _highlight->EndBlink();
    OnProbeAttached.Raise();
  } else {
    InteractionManager::RegisterInteraction(this);
    if (_highlight) _highlight->BeginBlink();
    OnProbeDetached.Raise();
  }
}

void MeasurementAction::Skip() {
  auto* tool = dynamic_cast<ProbeTool*>(ToolManager::ActiveTool());
  if (tool == nullptr) return;
  // Each pass attaches at most one probe of exactly this type. The first pass takes the first one
  // not yet attached, the second the first one in any state: with A attached and B free, B is
  // attached and then A.
  for (int pass = 0; pass < 2; ++pass) {
    for (const engine::Ref<Probe>& probe : tool->probes) {
      if (!probe || probe->measurementType != Measurement) continue;
      if (pass == 0 && probe->isAttached()) continue;
      probe->AttachToObject(sceneObject(), false);
      if (auto* collider = probe->GetComponent<engine::Collider>()) OnTriggerEnter(*collider);
      break;
    }
  }
}

void MeasurementAction::Initialize() {
  ActionObject::Initialize();
  SetHighlightColor();
  EnsureHighlight();
  if (!isChallenge && _highlight) _highlight->BeginBlink();
}

void MeasurementAction::SetHighlighting() {
  EnsureHighlight();
  SetHighlightColor();
  auto* tool = dynamic_cast<ProbeTool*>(ToolManager::ActiveTool());
  // Off is ruled out apart from the flag comparison, and a point with a probe on it does not
  // blink. The highlight can be used unchecked below because EnsureHighlight ran first.
  const bool fits = tool != nullptr && tool->Measurement() != MeasurementType::Off &&
                    AllFlagsIn(tool->Measurement(), Measurement) && !probeAttached;
  if (fits) {
    _highlight->BeginBlink();
  } else {
    _highlight->EndBlink();
  }
}

// Failure outranks success, and success outranks the normal colour. That is activeColor only for
// an active point outside a challenge, otherwise white, so a challenge does not mark its active
// point by colour. The result is stored even while there is no highlight to apply it to.
void MeasurementAction::SetHighlightColor() {
  const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
  if (!activeAction() || isChallenge) {
    _highlightColor = isSuccess ? successColor : white;
  } else {
    _highlightColor = isSuccess ? successColor : activeColor;
  }
  if (isFailure) _highlightColor = failureColor;
  if (!_highlight) return;
  _highlight->startColor = startColor;
  _highlight->endColor = _highlightColor;
}

// Start and end are the same, so the blink shows one steady colour. The stored colour is not
// changed, and the next call without an argument replaces this one.
void MeasurementAction::SetHighlightColor(const engine::Color& color) {
  if (!_highlight) return;
  _highlight->startColor = color;
  _highlight->endColor = color;
}

void MeasurementAction::SetMeasurementSuccess(bool value) {
  isSuccess = value;
  SetHighlighting();
}

void MeasurementAction::SetHighlightSize(float size) {
  EnsureHighlight();
  if (_highlight) _highlight->AdjustScale(size);
}

void MeasurementAction::SetMeasurementFailure(bool value) {
  isFailure = value;
  SetHighlighting();
}

void MeasurementAction::DoAttachAction() {
  // Only the probe with index 1 brings up the extra points; other probes attach without them.
  if (!generateNearbyMeasurementActions || !probeAttached || probeAttached->probeIndex() != 1)
    return;
  CreateNearbyMeasurements();
}

void MeasurementAction::CreateNearbyMeasurements() {
  const int32_t count = m_NumberOfMeasurePoints;
  engine::Transform* parent = transform()->parent();
  for (int32_t i = 0; i < count; ++i) {
    engine::SceneObject* extra =
        engine::SceneObject::Create("Nearby Measurement " + std::to_string(i), transform());
    if (parent != nullptr) extra->transform()->rotation(parent->rotation());
    // Kept in the list so that DoDetachAction can find and destroy it.
    m_NearbyMeasurements.emplace_back(extra);
    auto* point = extra->AddComponent<MeasurementAction>();
    point->interactionConfiguration =
        std::make_shared<InteractionSystem::InteractionConfiguration>();
    point->interactionConfiguration->legacy = false;
    // Set here because Start switches snapping on just for legacy configurations, which this one
    // is not.
    point->interactionConfiguration->enableVRSnapping = true;
    point->Measurement = MeasurementType::Length;
    point->isOn = true;
    point->id = "additional-measurement-" + std::to_string(i);
    // This index has an offset of 0, so the middle point lies exactly on this one: index 2 of 5,
    // or index 0 of 1.
    if (i == count / 2) {
      // The middle point is the correct mark: it raises this point's mark event when that
      // one is wired, else its own.
      const bool wired =
          OnCorrectMark.GetPersistentEventCount() > 0 || OnCorrectMark.listenerCount() > 0;
      MeasurementAction* owner = wired ? this : point;
      point->OnProbeAttached.Add(point, engine::Delegate<>([owner] { owner->CorrectMark(); }));
    }
    auto* trigger = extra->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.01f;
    extra->transform()->position(transform()->position() +
                                 transform()->right() * NearbyOffset(i, count));
    InteractionManager::RegisterInteraction(point);
  }
}

void MeasurementAction::DoDetachAction() {
  if (!generateNearbyMeasurementActions) return;
  for (const engine::Ref<engine::SceneObject>& extra : m_NearbyMeasurements) {
    if (!extra) continue;
    if (auto* point = extra->GetComponent<MeasurementAction>()) {
      // Cleared before the probe is reset, so that the correct mark cannot be raised while the row
      // is taken down.
      point->OnProbeAttached.Clear();
      if (point->probeAttached) point->probeAttached->ResetProbe();
      // Has to come after the reset, since ProbeAttached registers a point again when its probe is
      // detached.
      InteractionManager::UnregisterInteraction(point);
    }
    engine::Object::Destroy(extra.get(), 0.1f);
  }
  // Emptied at once although the objects are destroyed with a delay, so a second detach finds
  // nothing to take down again.
  m_NearbyMeasurements = {};
}

}  // namespace Quorvanta::Instruments
