#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"
#include "navigation/vr/IVRUIInteractable.h"

namespace engine {
class BoxCollider;
class Canvas;
class RectTransform;
class Selectable;
}  // namespace engine

namespace Quorvanta::VR {

// A UI element the controllers' pointers can point at: in VR it gets a box collider the
// size of its rect, enabled exactly while its selectable is interactable.
class VRUIInteractableObject : public engine::UIBehaviour, public IVRUIInteractable {
 public:
  QV_CLONEABLE(VRUIInteractableObject)

  engine::Ref<engine::Canvas> parentCanvas;
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::Selectable> selectable;
  engine::Ref<engine::BoxCollider> boxCollider;
  bool passthroughRaycasts = false;

  engine::SceneObject* interactableObject() const override { return sceneObject(); }
  bool IsInteractable() const override;
  void OnInteractableDestroy() override {}
  int32_t layer() const override;
  bool allowPassthrough() const override { return passthroughRaycasts; }
  engine::Canvas* canvas() const override { return parentCanvas.get(); }

  // The collider becomes the rect's size, centred on it.
  void FitCollider();
  void OnRectTransformDimensionsChange() override { FitCollider(); }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override { FitCollider(); }
  void Update() override;
};

}  // namespace Quorvanta::VR
