#include "interaction/ActionObjectController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/PerWorld.h"
#include "engine/scene/SceneManager.h"
#include "interaction/ActionBounds.h"
#include "interaction/ActionObject.h"

namespace Quorvanta::InteractionSystem {

namespace {
engine::PerWorld<std::vector<engine::Ref<ActionBounds>>> bounds;
engine::PerWorld<std::vector<engine::Ref<ActionObject>>> actions;

void Collect(engine::SceneObject& object, std::vector<engine::Ref<ActionObject>>& out) {
  for (ActionObject* action : object.GetComponents<ActionObject>())
    out.emplace_back(action);
  engine::Transform* transform = object.transform();
  for (int32_t i = 0; i < transform->childCount(); ++i)
    Collect(*transform->GetChild(i)->sceneObject(), out);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::vector<engine::Ref<ActionObject>>& ActionObjectController::actionObjects() {
  return actions.Get();
}

void ActionObjectController::FindAllActionObjects() {
  std::vector<engine::Ref<ActionObject>> found;
  for (int32_t i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    for (engine::SceneObject* root : engine::SceneManager::GetSceneAt(i).GetRootObjects())
      Collect(*root, found);
  }
  actions.Get() = std::move(found);
}

ActionObject* ActionObjectController::FindActionByID(const std::string& id) {
  for (const auto& action : actions.Get()) {
    if (action && SameIgnoringCase(action->id, id)) return action.get();
  }
  return nullptr;
}

ActionObject* ActionObjectController::GetActionObjectById(const std::string& id) {
  const auto exact = [&id]() -> ActionObject* {
    for (const auto& action : actions.Get()) {
      if (action && action->id == id) return action.get();
    }
    return nullptr;
  };
  if (ActionObject* found = exact()) return found;
  FindAllActionObjects();
  return exact();
}

std::vector<engine::Ref<ActionBounds>>& ActionObjectController::existingActionbounds() {
  return bounds.Get();
}

}  // namespace Quorvanta::InteractionSystem
