/*
 * Drives a tape measure's blade, pencil and floating readout from the state of two probes. When
 * the tape probe lands on a point, its event leads to a routine that walks the hook there step by
 * step and stretches the blade behind it; when the probe goes home, ResetTapeMeasure stops that
 * routine and winds everything in at once. Update works apart from this, measuring from hook to
 * pencil tip while the pencil is probing. Both paths share m_CurrentMeasurementAction, which gives
 * the readout its offset and accuracy and decides which points stay enabled.
 */
#include "instruments/TapeMeasureView.h"

#include <cmath>

#include "core/ActivityContext.h"
#include "core/SystemModule.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/NumberFormat.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/text/Text.h"
#include "instruments/MeasureFormat.h"
#include "instruments/MeasurementAction.h"
#include "instruments/Probe.h"

namespace Quorvanta::Instruments {

namespace {

constexpr float kStep = 0.05f;           // units the hook moves per step
constexpr float kStepWait = 0.03f;       // seconds between steps, times the speed
constexpr float kGiveUpSeconds = 10.0f;  // an animation stops trying after this
constexpr float kBladeDrop = 0.0255f;    // the blade runs this far below the case's centre
constexpr float kHookInset = 0.0125f;    // the wound-in hook sits this far along the case
constexpr float kReadoutLift = 0.125f;   // the readout floats this far above the pencil

// Whether one of the event's stored calls (from the scene) goes to `target`.
bool CallsInto(const engine::EngineEventBase& event, const engine::Object* target) {
  for (int32_t i = 0; i < event.GetPersistentEventCount(); ++i)
    if (event.GetPersistentTarget(i) == target) return true;
  return false;
}

void SetFirstChildActive(Probe* probe, bool active) {
  if (probe == nullptr || probe->transform()->childCount() == 0) return;
  probe->transform()->GetChild(0)->sceneObject()->SetActive(active);
}

}  // namespace

QV_REGISTER_TYPES(TapeMeasureView) {
  using T = TapeMeasureView;
  engine::RegisterClass<T>("TapeMeasureView", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("m_MeasureTapeBody", &T::m_MeasureTapeBody)
      .Field("m_MeasureTapeRun", &T::m_MeasureTapeRun)
      .Field("m_MeasureTapeClip", &T::m_MeasureTapeClip)
      .Field("m_PencilTip", &T::m_PencilTip)
      .Field("m_ReadoutDisplay", &T::m_ReadoutDisplay)
      .Field("m_MeasurementText", &T::m_MeasurementText)
      .Field("m_TapeMaterial", &T::m_TapeMaterial)
      .Field("m_PencilProbe", &T::m_PencilProbe)
      .Field("m_TapeMeasureProbe", &T::m_TapeMeasureProbe)
      .Method("StartPuttingTapeMeasureIntoPlace", &T::StartPuttingTapeMeasureIntoPlace)
      .Method("StartAnimationToCurrentMA", &T::StartAnimationToCurrentMA)
      .Method("StartRetractAnimation", &T::StartRetractAnimation)
      .Method("ResetTapeMeasure", &T::ResetTapeMeasure)
      .Method("DetachTapeMeasure", &T::DetachTapeMeasure)
      .Method("HideOtherMeasurementActions", &T::HideOtherMeasurementActions);
}

// The current action, the routine handle and boundTapeProbe_ are left at their defaults. A copied
// true flag would keep the new view from adding its own listeners to its tape probe.
TapeMeasureView::TapeMeasureView(const TapeMeasureView& other)
    : Behaviour(other),
      m_MeasureTapeBody(other.m_MeasureTapeBody),
      m_MeasureTapeRun(other.m_MeasureTapeRun),
      m_MeasureTapeClip(other.m_MeasureTapeClip),
      m_PencilTip(other.m_PencilTip),
      m_ReadoutDisplay(other.m_ReadoutDisplay),
      m_MeasurementText(other.m_MeasurementText),
      m_TapeMaterial(other.m_TapeMaterial),
      m_PencilProbe(other.m_PencilProbe),
      m_TapeMeasureProbe(other.m_TapeMeasureProbe) {}

void TapeMeasureView::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(m_MeasureTapeBody);
  remap(m_MeasureTapeRun);
  remap(m_MeasureTapeClip);
  remap(m_PencilTip);
  remap(m_ReadoutDisplay);
  remap(m_MeasurementText);
  remap(m_PencilProbe);
  remap(m_TapeMeasureProbe);
  remap(m_CurrentMeasurementAction);
}

void TapeMeasureView::ShowPencil(bool show) {
  if (!m_PencilProbe) return;
  m_PencilProbe->ShowProbe(show);
  SetFirstChildActive(m_PencilProbe.get(), show);
}

// The readout lives at the scene root from now on, so it does not follow the tape.
void TapeMeasureView::OnEnable() {
  if (m_ReadoutDisplay) {
    m_ReadoutDisplay->sceneObject()->SetActive(false);
    m_ReadoutDisplay->SetParent(nullptr);
  }
  ShowPencil(false);
  BindTapeProbe();
}

// A scene document cannot carry both the view's reference to its probe and the probe's calls
// into the view (an entry names only entries written before it), so the view makes the calls
// a scene would: the blade runs out when the probe lands on a point and winds in when the
// probe goes home. Listeners end with the view.
void TapeMeasureView::BindTapeProbe() {
  Probe* probe = m_TapeMeasureProbe.get();
  // The flag keeps a second enabling from adding the listeners again. Without a probe it stays
  // false, so a later enabling can still bind.
  if (boundTapeProbe_ || probe == nullptr) return;
  boundTapeProbe_ = true;
  TapeMeasureView* self = this;
  // Just the target is compared: a stored call into this view, whatever method it names, keeps the
  // listener out. Otherwise one landing could start the animation twice.
  if (!CallsInto(probe->onAttach, this))
    probe->onAttach.AddListener(
        this, engine::Delegate<>([self] { self->StartPuttingTapeMeasureIntoPlace(); }));
  if (!CallsInto(probe->onReset, this))
    probe->onReset.AddListener(this, engine::Delegate<>([self] { self->ResetTapeMeasure(); }));
}

std::string TapeMeasureView::ReadoutText(float length) const {
  if (ActivityContext::GetMeasurementSystem() == Globalization::MeasurementSystem::Metric)
    return engine::NumberFormat::Format(length, "N2") + " m";
  const MeasurementAction::Accuracy accuracy = m_CurrentMeasurementAction
                                                   ? m_CurrentMeasurementAction->m_Accuracy
                                                   : MeasurementAction::Accuracy::One;
  return MeasureFormat::FormatImperial(length, accuracy);
}

// While the pencil probes, the readout is shown and rewritten. When it is attached but not
// probing, neither branch runs, so the last text and position stay. When it is neither, the
// readout is hidden.
void TapeMeasureView::Update() {
  if (!m_PencilProbe || !m_ReadoutDisplay) return;
  engine::SceneObject* readout = m_ReadoutDisplay->sceneObject();
  if (m_PencilProbe->isProbing()) {
    readout->SetActive(true);
    float length =
        m_CurrentMeasurementAction ? m_CurrentMeasurementAction->m_MeasurementOffset : 0.0f;
    if (m_PencilTip && m_MeasureTapeClip && m_MeasureTapeBody) {
      // Only the part of the distance along the blade counts. With the right axis at (1, 0, 0), a
      // tip 3 units along and 4 to the side of the hook adds 3, not 5, to the offset. The absolute
      // value gives the same result on either side of the hook.
      const engine::Vector3 run = m_PencilTip->position() - m_MeasureTapeClip->position();
      length += std::fabs(engine::Vector3::Dot(run, m_MeasureTapeBody->right().normalized()));
    }
    const engine::Vector3 tip =
        m_PencilTip ? m_PencilTip->position() : m_ReadoutDisplay->position();
    m_ReadoutDisplay->position(tip + m_PencilProbe->transform()->up() * kReadoutLift);
    // Its back to the camera: a UI text is read from the side its forward axis leaves.
    if (engine::Camera* camera = engine::Camera::main()) {
      const engine::Vector3 away = m_ReadoutDisplay->position() - camera->transform()->position();
      // A readout exactly at the camera's position has no direction to look in, so it keeps its
      // rotation.
      if (away.sqrMagnitude() > 0.0f)
        m_ReadoutDisplay->rotation(engine::Quaternion::LookRotation(away, engine::Vector3::up));
    }
    if (m_MeasurementText) m_MeasurementText->text(ReadoutText(length));
  } else if (!m_PencilProbe->isAttached() && readout->activeSelf()) {
    readout->SetActive(false);
  }
}

void TapeMeasureView::StartPuttingTapeMeasureIntoPlace() {
  StartAnimationToCurrentMA();
}

// With the probe on no point this clears the current action and starts nothing, while a blade
// already on its way keeps its target. The action must be set before the routine ends, as its last
// step spares that action when disabling the others.
void TapeMeasureView::StartAnimationToCurrentMA() {
  const Probe::MeasurementPoint* point =
      m_TapeMeasureProbe ? m_TapeMeasureProbe->currentMP() : nullptr;
  m_CurrentMeasurementAction = point != nullptr ? point->ma.get() : nullptr;
  if (!m_CurrentMeasurementAction) return;
  engine::Transform* at = m_CurrentMeasurementAction->transform();
  StartAnimation(at->parent() != nullptr ? at->parent()->position() : at->position());
  ShowPencil(true);
}

void TapeMeasureView::StartRetractAnimation() {
  if (!m_MeasureTapeBody) return;
  StartAnimation(m_MeasureTapeBody->position());
}

void TapeMeasureView::StartAnimation(const engine::Vector3& target) {
  if (m_MeasureRoutine.running()) StopRoutine(m_MeasureRoutine);
  m_MeasureRoutine = StartRoutine(TapeMeasureAnimation(target, 1.0f), "TapeMeasureAnimation");
}

// The target is taken by value because the routine outlives the call that starts it; a reference
// to a caller's temporary would dangle after the first wait. At speed 1 the 10 s allow about 333
// steps at most, so a point more than some 16.7 units away is not reached.
engine::Routine TapeMeasureView::TapeMeasureAnimation(engine::Vector3 target, float speed) {
  if (speed <= 0.0f) speed = 1.0f;
  const float started = engine::Time::time();
  // With this wait the routine cannot finish inside StartRoutine, so StartAnimation stores the
  // handle before the last line here clears it.
  co_await engine::Wait::EndOfFrame();
  while (m_MeasureTapeClip && m_MeasureTapeBody && m_MeasureTapeClip->position() != target &&
         engine::Time::time() - started < kGiveUpSeconds) {
    const engine::Vector3 hook =
        engine::Vector3::MoveTowards(m_MeasureTapeClip->position(), target, kStep);
    m_MeasureTapeClip->position(hook);
    const engine::Vector3 body = m_MeasureTapeBody->position();
    const float run = engine::Vector3::Distance(hook, body);
    if (m_MeasureTapeRun) {
      const engine::Vector3 middle = (hook + body) * 0.5f;
      // The blade's height is the mean of the hook's and of the case's lowered by the drop. With
      // the case upright at 1.0 and the hook at 0.9745 this gives (0.9745 + 1.0 - 0.0255) / 2 =
      // 0.9745, a level blade.
      const float y = (hook.y + body.y - kBladeDrop * m_MeasureTapeBody->up().y) / 2.0f;
      m_MeasureTapeRun->position(engine::Vector3(middle.x, y, middle.z));
      const engine::Vector3 scale = m_MeasureTapeRun->localScale();
      // Scale and texture follow the same run: 0.5 units give a scale of 0.05 and, below, 5
      // repeats, so the markings keep their spacing as the blade grows.
      m_MeasureTapeRun->localScale(engine::Vector3(0.1f * run, scale.y, 0.002f));
    }
    if (m_TapeMaterial) m_TapeMaterial->mainTextureScale(engine::Vector2(10.0f * run, 1.0f));
    const float wait = kStepWait * speed;
    co_await engine::Wait::Seconds(wait);
  }
  // Levels the hook with the blade, which relies on both local heights being measured in the same
  // frame. This and the steps after it also run when the time ran out.
  if (m_MeasureTapeClip && m_MeasureTapeRun) {
    engine::Vector3 local = m_MeasureTapeClip->localPosition();
    local.y = m_MeasureTapeRun->localPosition().y;
    m_MeasureTapeClip->localPosition(local);
  }
  HideOtherMeasurementActions(true);
  m_MeasureRoutine = engine::RoutineHandle();
}

void TapeMeasureView::ResetTapeMeasure() {
  // Stopped first, or its next step would draw the hook out again and its end would disable the
  // points that are enabled below.
  if (m_MeasureRoutine.running()) StopRoutine(m_MeasureRoutine);
  m_MeasureRoutine = engine::RoutineHandle();
  if (m_MeasureTapeBody) {
    const engine::Vector3 body = m_MeasureTapeBody->position();
    const engine::Vector3 up = m_MeasureTapeBody->up();
    if (m_MeasureTapeClip)
      m_MeasureTapeClip->position(body - up * kBladeDrop + m_MeasureTapeBody->right() * kHookInset);
    if (m_MeasureTapeRun) m_MeasureTapeRun->position(body - up * kBladeDrop);
  }
  if (m_TapeMaterial) m_TapeMaterial->mainTextureScale(engine::Vector2(1.0f, 1.0f));
  if (m_MeasureTapeRun) {
    const engine::Vector3 scale = m_MeasureTapeRun->localScale();
    // The animation would give this scale to a blade of 0.01 units: very short, but not zero.
    m_MeasureTapeRun->localScale(engine::Vector3(0.001f, scale.y, 0.002f));
  }
  DetachTapeMeasure();
}

void TapeMeasureView::DetachTapeMeasure() {
  HideOtherMeasurementActions(false);
  ShowPencil(false);
  if (m_PencilProbe) m_PencilProbe->ResetProbe();
}

void TapeMeasureView::HideOtherMeasurementActions(bool hide) {
  // The current point's own children (a length line's detents, where the free end is let
  // go) stay usable: hiding them would leave the tape nowhere to land.
  engine::Transform* current =
      m_CurrentMeasurementAction ? m_CurrentMeasurementAction->transform() : nullptr;
  for (MeasurementAction* action : engine::FindObjectsOfType<MeasurementAction>(true)) {
    if (action == m_CurrentMeasurementAction.get()) continue;
    if (action->id.find("additional-measurement") != std::string::npos) continue;
    if (current != nullptr && action->transform()->IsChildOf(current)) continue;
    // The two are equal exactly when the state must change: hiding meets an enabled action, or
    // showing meets a disabled one. The others are not written to.
    if (action->enabled() == hide) action->enabled(!hide);
  }
}

}  // namespace Quorvanta::Instruments
