#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class LineRenderer;
class PointerEventData;
}  // namespace engine

namespace Quorvanta::VR {

class IVRUIInteractable;

// The laser of one controller: a beam from pointerForward along its forward that chooses
// the UI element under it (the highest canvas sorting order wins; passthrough elements
// are never chosen) and sends it pointer enter and exit. Inert until Init.
class VRUIInteractablePointer : public engine::Behaviour {
 public:
  QV_CLONEABLE(VRUIInteractablePointer)

  static constexpr float raycastDistance = 100.0f;

  engine::Ref<engine::LineRenderer> line;
  engine::Ref<engine::Transform> pointerTip;
  engine::Ref<engine::Transform> pointerForward;
  engine::Color offPointerColor;
  engine::Color onPointerColor;
  engine::Color currentPointerColor;
  int32_t uiMask = -1;
  std::vector<engine::RaycastHit> hits;
  std::shared_ptr<engine::PointerEventData> pointerEventData;
  engine::Ref<engine::SceneObject> pointerOverInteractable;
  engine::Ref<engine::SceneObject> currentInteractable;
  // The element a trigger press went to, until the trigger is released.
  engine::Ref<engine::SceneObject> pressedInteractable;
  bool init = false;
  bool right = false;

  void Init(engine::Transform* forward, bool rightHand);
  // The controller's trigger: pressed on the element pointed at, it sends that element
  // pointer-down; released, pointer-up, and a click when the beam is still on it. False
  // when a press finds nothing pointed at (the hand may grab instead) or a release follows
  // no press here.
  bool Press(bool pressed);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Update() override;

 private:
  void SetColor(const engine::Color& color);
  void Draw(const engine::Vector3& to);
  void HideBeam();
};

// The element of a collider that the pointer may choose, or null.
IVRUIInteractable* InteractableOf(const engine::SceneObject* object);

}  // namespace Quorvanta::VR
