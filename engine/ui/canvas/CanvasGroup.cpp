#include "engine/ui/canvas/CanvasGroup.h"

#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/core/PictureEpoch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/FastCast.h"

namespace engine {

namespace {
// Folds the enabled groups of one object into `state`; true when one of them ignores
// the groups above. Asked up the whole parent chain by every control's interactable check
// and by each hit test: components are cast through the per-type memo, and no list is built.
bool Fold(const SceneObject& object, CanvasGroupState& state) {
  bool stop = false;
  for (const Component* component : object.components()) {
    const CanvasGroup* g = detail::FastCast<CanvasGroup>(component);
    if (!g || !g->isActiveAndEnabled()) continue;
    state.alpha *= g->alpha();
    state.interactable = state.interactable && g->interactable();
    state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts();
    stop = stop || g->ignoreParentGroups();
  }
  return stop;
}
}  // namespace

CanvasGroupState CanvasGroup::Resolve(const Transform* from) {
  CanvasGroupState state;
  for (const Transform* t = from; t; t = t->parent()) {
    if (Fold(*t->sceneObject(), state)) break;
  }
  return state;
}

CanvasGroupState CanvasGroup::ResolveAbove(const Transform* from) {
  CanvasGroupState own;
  if (!from || Fold(*from->sceneObject(), own)) return CanvasGroupState{};
  return Resolve(from->parent());
}

CanvasGroupState CanvasGroup::Below(const SceneObject& object, const CanvasGroupState& above) {
  CanvasGroupState own;
  const bool ignore = Fold(object, own);
  if (ignore) return own;
  return {above.alpha * own.alpha, above.interactable && own.interactable,
          above.blocksRaycasts && own.blocksRaycasts};
}

void CanvasGroup::alpha(float value) {
  // As for the other settings, writing the value already held tells nobody: a notice makes
  // the controls below restart their colour fades.
  const float clamped = Mathf::Clamp01(value);
  if (clamped == alpha_) return;
  alpha_ = clamped;
  detail::PictureChanged();
  NotifyBelow();
}

void CanvasGroup::interactable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  NotifyBelow();
}

void CanvasGroup::blocksRaycasts(bool value) {
  if (blocksRaycasts_ == value) return;
  blocksRaycasts_ = value;
  NotifyBelow();
}

void CanvasGroup::ignoreParentGroups(bool value) {
  if (ignoreParentGroups_ == value) return;
  ignoreParentGroups_ = value;
  NotifyBelow();
}

void CanvasGroup::NotifyBelow() {
  SceneObject* object = sceneObject();
  if (!object || !object->activeInHierarchy()) return;
  for (UIBehaviour* b : object->GetComponentsInChildren<UIBehaviour>()) {
    if (!b->alive() || !b->isActiveAndEnabled()) continue;
    Lifecycle::Safely(b, [b] { b->OnCanvasGroupChanged(); });
  }
}

}  // namespace engine
