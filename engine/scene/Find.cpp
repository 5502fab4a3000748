#include "engine/scene/Find.h"

#include "engine/core/Transform.h"
#include "engine/scene/SceneState.h"

namespace engine {

namespace detail {

namespace {
// Visits `object` (active in the hierarchy when its parent is and it is itself; the
// caller passes the parent's state down instead of each object walking up to its root).
bool VisitTree(SceneObject& object, bool parentActive, bool includeInactive,
               const std::function<bool(SceneObject&)>& visit) {
  if (!object.alive()) return true;
  const bool active = parentActive && object.activeSelf();
  if (!includeInactive && !active) return true;
  if (!visit(object)) return false;
  Transform* t = object.transform();
  for (int32_t i = 0; i < t->childCount(); ++i) {
    if (!VisitTree(*t->GetChild(i)->sceneObject(), active, includeInactive, visit)) return false;
  }
  return true;
}
}  // namespace

void VisitSceneObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
  for (SceneState::Record* scene : SceneState::Current().searchOrder()) {
    for (SceneObject* root : scene->roots) {
      if (!VisitTree(*root, root->activeInHierarchy(), includeInactive, visit)) return;
    }
  }
}

}  // namespace detail

}  // namespace engine
