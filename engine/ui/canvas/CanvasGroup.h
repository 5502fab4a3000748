#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

class SceneObject;
class Transform;

// What the canvas groups on an object and above it say together.
struct CanvasGroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Settings for a subtree: `alpha` multiplies down the tree; `interactable` false makes
// every selectable below non-interactable; `blocksRaycasts` false makes every graphic
// below unhittable; `ignoreParentGroups` stops the inheritance from groups above it.
// Changing a setting raises OnCanvasGroupChanged on the canvas components below.
class CanvasGroup final : public UIBehaviour {
 public:
  QV_CLONEABLE(CanvasGroup)

  float alpha() const { return alpha_; }
  void alpha(float value);
  bool interactable() const { return interactable_; }
  void interactable(bool value);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void blocksRaycasts(bool value);
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void ignoreParentGroups(bool value);

  // The combined state of the enabled groups on `from`'s object and its ancestors.
  static CanvasGroupState Resolve(const Transform* from);
  // The state of the groups strictly above `from` (its parent and up), honouring an
  // ignoreParentGroups on `from`'s own groups; combine with those of `from` itself.
  static CanvasGroupState ResolveAbove(const Transform* from);
  // The state below `object`, given the state above it.
  static CanvasGroupState Below(const SceneObject& object, const CanvasGroupState& above);

  void OnEnable() override { NotifyBelow(); }
  void OnDisable() override { NotifyBelow(); }

 private:
  void NotifyBelow();

  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
