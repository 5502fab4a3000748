/*
 * Takes the tools registered with ToolManager into a belt, hangs each on its own copy of the
 * model, and shows them while something tagged VrObject is in the trigger. Start fills the belt;
 * after that the trigger callbacks set showingTools, and LateUpdate applies it to the tools and
 * fades the material. slots and toolsInScene are filled together and share an index, which
 * ResetTool relies on, so a change to one list must be matched in the other.
 */
#include "instruments/vr/VrToolbelt.h"

#include <cmath>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/TweenManager.h"
#include "instruments/Tool.h"
#include "instruments/ToolManager.h"
#include "ui/shell/IVrRig.h"
#include "ui/shell/LateParentTo.h"

namespace Quorvanta::VR {

namespace {
engine::Color Toward(const engine::Color& from, const engine::Color& to, float t) {
  return engine::Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                       from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t);
}
}  // namespace

QV_REGISTER_TYPES(VrToolbelt) {
  engine::RegisterClass<VrToolbelt>("Quorvanta.VR.VrToolbelt", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("myModel", &VrToolbelt::myModel)
      .Field("TransitionSpeed", &VrToolbelt::TransitionSpeed)
      .Field("ActiveRim", &VrToolbelt::ActiveRim)
      .Field("ActiveThreshold", &VrToolbelt::ActiveThreshold)
      .Field("RotationOffset", &VrToolbelt::RotationOffset);
}

void VrToolbelt::Awake() {
  SingletonComponent::Awake();
  if (!alive()) return;
  engine::Renderer* model = myModel.get();
  if (model == nullptr) return;
  myMat = model->sharedMaterial();
  // These are the values LateUpdate fades back to while the tools are hidden. LateUpdate writes to
  // this same material, so reading them any later could take a half-faded look as the default.
  if (engine::Material* material = myMat.get()) {
    defaultPrimaryColor = material->GetColor("_Color");
    defaultSecondaryColor = material->GetColor("_SColor");
    defaultRim = material->GetFloat("_Rim");
    defaultThreshold = material->GetFloat("_Thr");
  }
  model->sceneObject()->SetActive(false);
}

void VrToolbelt::Start() {
  UI::IVrRig::OnTeleportCallbacks().push_back(engine::Bind(this, &VrToolbelt::ResetTools));
  // The tool list is read at this moment; a tool registered later gets no slot from this call.
  GrabAllTools();
}

engine::Routine VrToolbelt::GrabToolsWait() {
  co_await engine::Wait::Seconds(3.0f);
  GrabAllTools();
}

void VrToolbelt::GrabAllTools() {
  engine::Renderer* model = myModel.get();
  if (model == nullptr) return;
  model->sceneObject()->SetActive(true);
  const auto* follow = GetComponent<UI::LateParentTo>();
  const engine::Transform* followed = follow != nullptr ? follow->target.get() : nullptr;
  Instruments::Tool* previous = nullptr;
  for (const auto& entry : Instruments::ToolManager::tools()) {
    Instruments::Tool* tool = entry.get();
    if (tool == nullptr) continue;
    // One tool is open at a time: the one the belt opened before is put away first. In VR
    // an open tool hangs on the hand (its probe in it, or the tool carried), and a tool
    // left open past the next one's opening was never put away: the hand kept it.
    if (previous != nullptr) PutAway(previous);
    // The parent and pose are set after ToolEnable, so they replace any pose that enabling gives
    // the tool.
    tool->ToolEnable();
    engine::SceneObject* slot = engine::Instantiate(model->sceneObject(), transform());
    slot->transform()->localPosition(engine::Vector3());
    if (followed != nullptr) slot->transform()->LookAt(followed);
    tool->transform()->SetParent(slot->transform(), true);
    tool->transform()->localPosition(engine::Vector3());
    tool->transform()->forward(slot->transform()->forward());
    toolsInScene.emplace_back(tool);
    slots.emplace_back(slot);
    previous = tool;
  }
  const int n = static_cast<int>(slots.size());
  // Turned in a second pass because the angle depends on the final slot count. With RotationOffset
  // 15 and four slots, n / 2 is 2 and the angles are -15, 0, 15 and 30. A slot's origin lies at
  // the belt's position, so the turn changes its facing and not its place.
  for (int i = 0; i < n; ++i) {
    const float angle =
        RotationOffset * static_cast<float>(i) - RotationOffset * 0.5f * static_cast<float>(n / 2);
    if (engine::SceneObject* slot = slots[static_cast<size_t>(i)].get())
      slot->transform()->RotateAround(transform()->position(), engine::Vector3::up, angle);
  }
  model->sceneObject()->SetActive(false);
}

void VrToolbelt::PutAway(Instruments::Tool* tool) {
  // A plain tool's enable does not record itself as the open tool; its disable acts only
  // on the open tool.
  Instruments::ToolManager::ActiveTool(tool);
  tool->ToolDisable();
  Instruments::ToolManager::ActiveTool(nullptr);
}

// Brings the tool at index back to its slot, at once or over half a second. An index out of range,
// or a slot or tool that is gone, is ignored.
void VrToolbelt::ResetTool(int index, bool animate) {
  if (index < 0 || index >= static_cast<int>(slots.size())) return;
  engine::SceneObject* slot = slots[static_cast<size_t>(index)].get();
  Instruments::Tool* tool = index < static_cast<int>(toolsInScene.size())
                                ? toolsInScene[static_cast<size_t>(index)].get()
                                : nullptr;
  if (slot == nullptr || tool == nullptr) return;
  engine::Transform* t = tool->transform();
  // The world pose is kept on reparenting, so the tweens start from where the tool is now.
  t->SetParent(slot->transform(), true);
  if (!animate) {
    t->localPosition(engine::Vector3());
    t->forward(slot->transform()->forward());
    return;
  }
  engine::TweenManager& tweens = engine::TweenManager::Instance();
  engine::Ref<engine::Transform> moving(t);
  engine::Ref<engine::Transform> home(slot->transform());
  engine::TweenSpec<engine::Vector3> position;
  position.from = t->localPosition();
  position.to = engine::Vector3();
  position.duration = 0.5f;
  position.ease = engine::Ease::OutQuint;
  position.owner = t;
  position.onUpdate = engine::Delegate<engine::Vector3>(t, [moving](engine::Vector3 value) {
    if (moving) moving->localPosition(value);
  });
  tweens.Start(std::move(position));
  engine::TweenSpec<engine::Vector3> facing;
  facing.from = t->forward();
  // The position tween works in the slot's space and so follows a moving belt, while this goal is
  // the slot's world direction, taken once at the start.
  facing.to = slot->transform()->forward();
  facing.duration = 0.5f;
  facing.ease = engine::Ease::OutQuint;
  facing.owner = t;
  facing.onUpdate = engine::Delegate<engine::Vector3>(t, [moving](engine::Vector3 value) {
    // Blending between opposite directions can pass through zero, which is no direction to face.
    if (moving && value != engine::Vector3()) moving->forward(value);
  });
  tweens.Start(std::move(facing));
}

void VrToolbelt::ResetToolbelt() {
  for (const auto& slot : slots) {
    if (slot) engine::Object::Destroy(slot.get());
  }
  // Tools are destroyed in their own right as well, since one may no longer hang under its slot.
  // Both lists are then emptied together, which keeps their indices paired.
  for (const auto& tool : toolsInScene) {
    if (tool) engine::Object::Destroy(tool->sceneObject());
  }
  slots.clear();
  toolsInScene.clear();
}

void VrToolbelt::ToggleShow(bool showing) {
  for (const auto& entry : toolsInScene) {
    Instruments::Tool* tool = entry.get();
    if (tool == nullptr || tool->transform()->parent() == nullptr) continue;
    if (tool->sceneObject()->activeSelf() != showing) tool->sceneObject()->SetActive(showing);
  }
}

void VrToolbelt::OnTriggerStay(engine::Collider& other) {
  if (other.sceneObject()->CompareTag("VrObject")) showingTools = true;
  if (auto* tool = other.sceneObject()->GetComponentInParent<Instruments::Tool>())
    tool->inToolbelt = true;
}

void VrToolbelt::OnTriggerExit(engine::Collider& other) {
  // With two tagged objects inside, one leaving clears the flag and the next stay call for the
  // other sets it again.
  if (other.sceneObject()->CompareTag("VrObject")) showingTools = false;
  if (auto* tool = other.sceneObject()->GetComponentInParent<Instruments::Tool>())
    tool->inToolbelt = false;
}

void VrToolbelt::LateUpdate() {
  ToggleShow(showingTools);
  engine::Material* material = myMat.get();
  if (material == nullptr) return;
  // At TransitionSpeed 2 and a frame of 0.02 s, t is 0.04: the frame covers 4% of the remaining
  // gap, so the fade slows as it nears its goal. The cap keeps a long frame from overshooting, as
  // 0.75 s would give 1.5.
  const float t = std::min(1.0f, TransitionSpeed * engine::Time::deltaTime());
  const auto lerp = [t](float a, float b) { return a + (b - a) * t; };
  material->SetColor("_Color", Toward(material->GetColor("_Color"),
                                      showingTools ? ActivePrimaryColor : defaultPrimaryColor, t));
  material->SetColor("_SColor",
                     Toward(material->GetColor("_SColor"),
                            showingTools ? ActiveSecondaryColor : defaultSecondaryColor, t));
  material->SetFloat("_Rim",
                     lerp(material->GetFloat("_Rim"), showingTools ? ActiveRim : defaultRim));
  material->SetFloat(
      "_Thr", lerp(material->GetFloat("_Thr"), showingTools ? ActiveThreshold : defaultThreshold));
}

void VrToolbelt::RemapRefs(const engine::RefRemap& remap) {
  for (auto& tool : toolsInScene)
    remap(tool);
  for (auto& slot : slots)
    remap(slot);
  remap(myModel);
  remap(myMat);
}

}  // namespace Quorvanta::VR
