#include "engine/scene/Find.h"

#include "engine/core/Transform.h"
#include "engine/scene/SceneState.h"

namespace engine {

namespace detail {

namespace {
bool VisitTree(SceneObject& object, bool includeInactive,
               const std::function<bool(SceneObject&)>& visit) {
  if (!object.alive()) return true;
  if (!includeInactive && !object.activeInHierarchy()) return true;
  if (!visit(object)) return false;
  Transform* t = object.transform();
  for (int32_t i = 0; i < t->childCount(); ++i) {
    if (!VisitTree(*t->GetChild(i)->sceneObject(), includeInactive, visit)) return false;
  }
  return true;
}
}  // namespace

void VisitSceneObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
  for (SceneState::Record* scene : SceneState::Current().searchOrder()) {
    for (SceneObject* root : scene->roots) {
      if (!VisitTree(*root, includeInactive, visit)) return;
    }
  }
}

}  // namespace detail

}  // namespace engine
