/*
 * Lets the learner teleport with a controller's trackpad. While the pad is touched, ReadPad has
 * PlotTrajectory trace a ballistic arc, which stores what it struck in hit; a click passes that
 * hit to TryTeleport, which moves the rig behind the headset fade. Each scene load queues a
 * permission check whose answer enables or disables the whole component. The arc, the landing
 * marker and the teleport all depend on the "VrTeleportAllow" layer.
 */
#include "navigation/vr/VrTeleportPointer.h"

#include <algorithm>
#include <cmath>

#include "core/ActivityContext.h"
#include "core/EventManager.h"
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Layers.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Strings.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "navigation/VrController.h"
#include "navigation/vr/VrHeadsetFade.h"
#include "navigation/vr/VrRigSetup.h"
#include "platform/LearningResourceExtensions.h"
#include "ui/shell/IVrRig.h"

namespace Quorvanta::VR {

namespace {
// Case is ignored but nothing else is: "TRUE" passes, while "1" and "true " with a trailing space
// do not. The unsigned char parameter matters, since std::tolower is undefined for negative values
// other than EOF.
bool ReadsTrue(const std::string& value) {
  std::string lower = value;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "true";
}
}  // namespace

QV_REGISTER_TYPES(VrTeleportPointer) {
  engine::RegisterClass<VrTeleportPointer>("Quorvanta.VR.VrTeleportPointer", kSystemModule,
                                           registry)
      .Base<engine::Behaviour>()
      .Field("endPointTemplate", &VrTeleportPointer::endPointTemplate)
      .Field("LayerFilter", &VrTeleportPointer::LayerFilter)
      .Field("BeamColor", &VrTeleportPointer::BeamColor)
      .Field("DeniedColor", &VrTeleportPointer::DeniedColor);
}

// The list belongs to the rig interface, so callbacks added through either name land in the same
// queue.
std::deque<engine::Delegate<>>& VrTeleportPointer::OnTeleportCallbacks() {
  return UI::IVrRig::OnTeleportCallbacks();
}

void VrTeleportPointer::Start() {
  if (const auto* controller = GetComponent<VrController>()) right = controller->rightHand;
  // The line gets a child object of its own, so hiding the arc does not switch off the controller.
  engine::SceneObject* holder = engine::SceneObject::Create("VrTeleportPointer", transform());
  holder->transform()->localPosition(engine::Vector3());
  auto* arc = holder->AddComponent<engine::LineRenderer>();
  arc->startWidth = 0.05f;
  arc->endWidth = 0.05f;
  if (engine::Shader* shader = engine::Shader::Find("Unlit/Color")) {
    engine::Material* material = engine::Material::Create(shader);
    material->color(BeamColor);
    arc->sharedMaterial(material);
  }
  arc->startColor = BeamColor;
  arc->endColor = BeamColor;
  arc->positionCount(0);
  holder->SetActive(false);
  line = arc;
  sceneLoaded_.connection = engine::SceneManager::sceneLoaded().Connect(
      [this](engine::Scene, engine::LoadSceneMode) { QueuePermissionCheck(); });
}

// Runs on each scene load, as the permission may differ between scenarios. The check joins the
// scenario's loading work instead of running inside the scene event.
void VrTeleportPointer::QueuePermissionCheck() {
  ScenarioStages::AddLoadingObject(Json::LoadingBucket::Bucket::VRTP,
                                   engine::Bind(this, &VrTeleportPointer::CheckTeleportSP), {},
                                   1.0f);
}

// The parameter value comes back through a callback, and until then the previous permission stays
// in force.
void VrTeleportPointer::CheckTeleportSP() {
  const auto& resource = ActivityContext::currentLearningResource();
  if (!resource) {
    ApplyPermission("");
    return;
  }
  WebPlatform::LearningResourceExtensions::GetScenarioParameterValue(
      resource, kAllowParameter,
      engine::Delegate<std::string>(this, [this](std::string value) { ApplyPermission(value); }));
}

void VrTeleportPointer::ApplyPermission(const std::string& value) {
  AllowTeleport = ReadsTrue(value);
  // Disabling the component stops Update and with it the pad input. The scene subscription from
  // Start is not dropped here, so a later check can enable the component again.
  enabled(AllowTeleport);
  if (!AllowTeleport) HideArc();
}

void VrTeleportPointer::Update() {
  ReadPad();
  if (!spawnedEndPoint || !spawnedEndPoint->activeSelf()) return;
  if (engine::Transform* arrow = endPointArrow.get()) {
    const float t = engine::Time::time();
    engine::Vector3 local = arrow->localPosition();
    // The arrow bobs between -0.05 and 0.45 about every 1.6 seconds, as the sine swings by 0.25
    // around 0.2.
    local.y = engine::Mathf::Sin(t * 4.0f) * 0.25f + 0.2f;
    arrow->localPosition(local);
    arrow->Rotate(engine::Vector3::up, 75.0f * engine::Time::deltaTime(), engine::Space::World);
  }
}

// Prefers the tracked pivot, because the hand's pose is applied there and the controller's root
// may rest elsewhere.
const engine::Transform* VrTeleportPointer::Aim() const {
  const auto* controller = GetComponent<VrController>();
  const engine::Transform* pivot = controller != nullptr ? controller->MyPivot() : nullptr;
  return pivot != nullptr ? pivot : transform();
}

void VrTeleportPointer::ReadPad() {
  const engine::XRControllerState& pad =
      engine::Input::controller(right ? engine::XRHand::Right : engine::XRHand::Left);
  if (!pad.connected) return;
  // The order matters. Touch shows the line first, so the arc is plotted in the same frame;
  // plotting precedes the click, so the teleport uses this frame's hit; release comes last and
  // hides everything.
  if (pad.GetButtonDown(engine::XRButton::Primary2DAxisTouch)) OnTrackpadTouch();
  if (pad.GetButton(engine::XRButton::Primary2DAxisTouch) && line &&
      line->sceneObject()->activeSelf()) {
    const engine::Transform* aim = Aim();
    PlotTrajectory(aim->position(), aim->forward() * kThrowSpeed, kArcTimeStep, kArcMaxTime);
  }
  if (pad.GetButtonDown(engine::XRButton::Primary2DAxisClick)) OnTrackpadClick();
  if (pad.GetButtonUp(engine::XRButton::Primary2DAxisTouch)) OnTrackpadUnTouch();
}

void VrTeleportPointer::OnTrackpadTouch() {
  if (AllowTeleport && line) line->sceneObject()->SetActive(true);
}

void VrTeleportPointer::OnTrackpadUnTouch() {
  HideArc();
}

void VrTeleportPointer::OnTrackpadClick() {
  if (AllowTeleport) TryTeleport();
  HideArc();
}

void VrTeleportPointer::HideArc() {
  if (line) line->sceneObject()->SetActive(false);
  HideEndPoint();
}

void VrTeleportPointer::HideEndPoint() {
  if (spawnedEndPoint) spawnedEndPoint->SetActive(false);
}

engine::Vector3 VrTeleportPointer::PlotTrajectoryAtTime(const engine::Vector3& start,
                                                        const engine::Vector3& velocity, float t) {
  return start + velocity * t + engine::Physics::gravity() * (t * t / 2.0f);
}

void VrTeleportPointer::PlotTrajectory(const engine::Vector3& start,
                                       const engine::Vector3& velocity, float timeStep,
                                       float maxTime) {
  engine::LineRenderer* arc = line.get();
  // Cleared on each plot, so an arc that strikes nothing leaves no earlier target for TryTeleport.
  hit = engine::RaycastHit();
  if (arc == nullptr) return;
  // The negated comparisons also reject NaN, and the finite test rejects a quotient that cannot
  // become a point count.
  if (!(timeStep > 0.0f) || !(maxTime >= 0.0f) || !std::isfinite(maxTime / timeStep)) {
    arc->positionCount(0);
    HideEndPoint();
    return;
  }
  // One more point than steps, for the start: 1 s in steps of 0.1 gives 11 points. Rounding avoids
  // losing a step when the division lands just under a whole number.
  const int count = static_cast<int>(std::lround(maxTime / timeStep)) + 1;
  arc->positionCount(count);
  arc->SetPosition(0, transform()->position());
  const int allow = engine::Layers::NameToLayer("VrTeleportAllow");
  engine::Vector3 previous = start;
  for (int i = 1; i < count; ++i) {
    const float t = static_cast<float>(i) * timeStep;
    // The small tolerance keeps the last point when float rounding puts its time slightly past
    // maxTime.
    if (t > maxTime + timeStep * 1e-3f) break;
    const engine::Vector3 p = PlotTrajectoryAtTime(start, velocity, t);
    engine::RaycastHit cast;
    // Trigger volumes do not stop the arc: the rig's own tool belt, zoom zones and portals
    // lie around the learner, and the arc would end in them without reaching a floor.
    if (engine::Physics::Linecast(previous, p, cast, LayerFilter,
                                  engine::QueryTriggerInteraction::Ignore)) {
      hit = cast;
      // Drops the points beyond the hit: a strike on the fourth segment leaves points 0 to 4.
      arc->positionCount(i + 1);
      const engine::Collider* collider = cast.collider();
      if (collider != nullptr && collider->sceneObject()->layer() == allow) {
        DrawEndPoint(cast.point);
        // A valid landing ends the line at the exact contact point, where the marker stands; a
        // denied hit draws to the end of the segment instead.
        arc->SetPosition(i, cast.point);
        arc->startColor = arc->endColor = BeamColor;
      } else {
        HideEndPoint();
        arc->SetPosition(i, p);
        arc->startColor = arc->endColor = DeniedColor;
      }
      // The Unlit/Color shader takes its colour from the material, so changing the line's colours
      // alone would not show. The material is absent if the shader was not found in Start.
      if (engine::Material* material = arc->sharedMaterial()) material->color(arc->startColor);
      return;
    }
    HideEndPoint();
    arc->SetPosition(i, p);
    previous = p;
  }
  arc->startColor = arc->endColor = BeamColor;
}

void VrTeleportPointer::DrawEndPoint(const engine::Vector3& position) {
  // The marker is cloned on first use and then reused. It is not parented to the controller, so it
  // stays on the floor as the hand moves. Without a template no marker appears, yet the hit
  // remains usable for a teleport.
  if (!spawnedEndPoint) {
    const engine::SceneObject* source = endPointTemplate.get();
    if (source == nullptr) return;
    engine::SceneObject* marker = engine::Instantiate(source);
    marker->name("SpawnedEndPoint");
    spawnedEndPoint = marker;
    endPointArrow = marker->transform()->Find("GuideArrow");
  }
  // The template is kept inactive, so a fresh clone needs this as much as a hidden marker does.
  spawnedEndPoint->SetActive(true);
  spawnedEndPoint->transform()->position(position);
}

void VrTeleportPointer::TryTeleport() {
  const engine::Collider* collider = hit.collider();
  if (collider == nullptr) return;
  // Only floors one may land on: a wall or ceiling hit shows the denied colour and must
  // not move the learner into it.
  if (collider->sceneObject()->layer() != engine::Layers::NameToLayer("VrTeleportAllow")) return;
  VrRigSetup* rig = VrRigSetup::Instance();
  if (rig == nullptr) return;
  const engine::Transform* head = rig->MyCamera ? rig->MyCamera->transform() : rig->Head();
  engine::Vector3 offset;
  if (head != nullptr) {
    // Puts the headset, not the rig's centre, over the target. With the rig at x 1, the headset at
    // 1.3 and the hit at 5, the rig goes to 4.7. The zero y leaves the rig's floor at the hit's
    // height.
    offset = engine::Vector3(rig->transform()->position().x - head->position().x, 0.0f,
                             rig->transform()->position().z - head->position().z);
  }
  const engine::Vector3 destination = hit.point + offset;
  // The fade may run the move after this method has returned, so the rig is held by a Ref and
  // tested again before use.
  engine::Ref<VrRigSetup> target(rig);
  engine::Delegate<> move(rig, [target, destination] {
    if (!target) return;
    // The position changes before the event and the callbacks, so they already see the rig at its
    // new place.
    target->transform()->position(destination);
    if (auto* events = EventManager::Instance()) events->TriggerEvent("AudioUpdate");
    // Copied: an action may add another.
    const std::deque<engine::Delegate<>> actions = OnTeleportCallbacks();
    for (const auto& action : actions)
      action();
  });
  if (VrHeadsetFade* fade = VrHeadsetFade::Instance()) {
    fade->FadeOutIn(0.05f, 1.0f, std::move(move));
  } else {
    move();
  }
}

void VrTeleportPointer::RemapRefs(const engine::RefRemap& remap) {
  remap(endPointTemplate);
  remap(spawnedEndPoint);
  remap(endPointArrow);
  remap(line);
}

}  // namespace Quorvanta::VR
