/*
 * Makes a UI element hittable by physics rays. In VR, Awake finds or adds a box collider,
 * FitCollider gives it the rect's size, and Update switches it with the selectable's state.
 * Outside VR no collider is stored, so FitCollider and Update change nothing. Start finds the
 * canvas whose sorting order is reported as the element's layer, by which a pointer ranks
 * overlapping elements.
 */
#include "navigation/vr/VRUIInteractableObject.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/controls/VrPointerTarget.h"

namespace Quorvanta::VR {

QV_REGISTER_TYPES(VRUIInteractableObject) {
  // The shell's controls (themed toggles, dropdown rows) ask to become laser targets
  // through this seam, as they cannot see the rig.
  UI::VrPointerTarget::Install([](engine::SceneObject& object) {
    // The check keeps a repeated request from adding a second component.
    if (object.GetComponent<VRUIInteractableObject>() == nullptr)
      object.AddComponent<VRUIInteractableObject>();
  });
  engine::RegisterClass<VRUIInteractableObject>("Quorvanta.VR.VRUIInteractableObject",
                                                kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("passthroughRaycasts", &VRUIInteractableObject::passthroughRaycasts);
}

void VRUIInteractableObject::Awake() {
  rect = dynamic_cast<engine::RectTransform*>(transform());
  selectable = GetComponent<engine::Selectable>();
  // The rect and selectable are looked up before this exit, so IsInteractable gives its answer
  // outside VR too.
  if (!engine::Application::isVR()) return;
  engine::BoxCollider* box = GetComponent<engine::BoxCollider>();
  if (box == nullptr) box = sceneObject()->AddComponent<engine::BoxCollider>();
  boxCollider = box;
}

void VRUIInteractableObject::Start() {
  const engine::Transform* above = transform()->parent();
  // The search begins at the parent, so a canvas above is preferred to one on this same object,
  // which is only the fallback.
  parentCanvas =
      above != nullptr ? above->sceneObject()->GetComponentInParent<engine::Canvas>() : nullptr;
  if (!parentCanvas) parentCanvas = GetComponent<engine::Canvas>();
}

bool VRUIInteractableObject::IsInteractable() const {
  const engine::Selectable* control = selectable.get();
  return control != nullptr && control->IsInteractable();
}

int32_t VRUIInteractableObject::layer() const {
  const engine::Canvas* found = parentCanvas.get();
  return found != nullptr ? found->sortingOrder() : 0;
}

void VRUIInteractableObject::FitCollider() {
  engine::BoxCollider* box = boxCollider.get();
  const engine::RectTransform* r = rect.get();
  if (box == nullptr || r == nullptr) return;
  const engine::Rect area = r->rect();
  // Differing anchors mean the element stretches with its parent on that axis. sizeDelta is then
  // only the difference from the anchored span, so the computed rect is used: anchors 0 and 1 in a
  // parent 400 wide with sizeDelta.x -20 give 380, not -20.
  const bool wide = r->anchorMin().x != r->anchorMax().x;
  const bool tall = r->anchorMin().y != r->anchorMax().y;
  const float width = wide ? area.width : r->sizeDelta().x;
  const float height = tall ? area.height : r->sizeDelta().y;
  box->size = engine::Vector3(width, height, 1.0f);
  // The rect's x and y are a corner measured from the pivot, so half the size is added to reach
  // the middle: x -50 with width 100 gives 0, while x 0 gives 50.
  box->center = engine::Vector3(area.x + area.width / 2.0f, area.y + area.height / 2.0f, 0.0f);
}

void VRUIInteractableObject::Update() {
  if (!engine::Application::isVR()) return;
  if (engine::BoxCollider* box = boxCollider.get()) box->enabled(IsInteractable());
}

void VRUIInteractableObject::RemapRefs(const engine::RefRemap& remap) {
  remap(parentCanvas);
  remap(rect);
  remap(selectable);
  remap(boxCollider);
}

}  // namespace Quorvanta::VR
