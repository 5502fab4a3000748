/*
 * Turns the state of the loaded scenes into JSON lists and readable text. Interactables, Steps and
 * Links share one depth-first walk, ForEachObject, which hands each object and its path to a
 * visitor, so their entries follow the same scene order. Assessment reads the current attempt
 * instead of walking the scenes. WriteText looks up by name the keys that Interactables and Links
 * write, so a key renamed there must be renamed here too.
 */
#include "interaction/InteractionReport.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "core/ActivityContext.h"
#include "electrical/links/LinkToLocale.h"
#include "electrical/links/LinkToNamedLocale.h"
#include "electrical/model/Locale.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneManager.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/Interaction.h"
#include "platform/Attempt.h"
#include "platform/LearningResource.h"

namespace Quorvanta::InteractionSystem {

namespace {

using Json = InteractionReport::Json;

// Every scene object of the loaded scenes, depth first, with its path.
void ForEachObject(
    const std::function<void(const engine::SceneObject&, const std::string&)>& visit) {
  // Stored under a name so that the lambda can call itself for the children.
  std::function<void(const engine::SceneObject&, const std::string&)> walk =
      [&](const engine::SceneObject& object, const std::string& parentPath) {
        // A root "Room" is visited as "/Room" and its child "Lamp" as "/Room/Lamp". Siblings with
        // equal names share a path, so a path need not be unique.
        const std::string path = parentPath + "/" + object.name();
        visit(object, path);
        const engine::Transform* transform = object.transform();
        for (int32_t i = 0; i < transform->childCount(); ++i)
          walk(*transform->GetChild(i)->sceneObject(), path);
      };
  for (int32_t i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    for (const engine::SceneObject* root : engine::SceneManager::GetSceneAt(i).GetRootObjects())
      walk(*root, "");
  }
}

// The typeid of a reference gives the object's actual class, so a derived step or link reports its
// own name. A class missing from the registry gives "".
std::string TypeName(const engine::Component& component) {
  const engine::TypeInfo* type =
      engine::Registry::Instance().Find(std::type_index(typeid(component)));
  return type != nullptr ? std::string(type->name()) : std::string();
}

// Climbs from the node to its root, putting each parent's name in front: "L1" under "Panel" under
// "House" gives "House/Panel/L1", without the leading slash of scene paths. An expired parent ends
// the climb just as a root does, and a null node gives JSON null.
Json NodePath(const std::shared_ptr<Electrical::Locale>& node) {
  if (node == nullptr) return nullptr;
  std::string path = node->name;
  for (auto up = node->parent.lock(); up != nullptr; up = up->parent.lock())
    path = up->name + "/" + path;
  return path;
}

}  // namespace

Json InteractionReport::Interactables() {
  Json list = Json::array();
  ForEachObject([&list](const engine::SceneObject& object, const std::string& path) {
    // An object with several of these components gives one entry for each, all with the same path.
    for (const Interaction* interaction : object.GetComponents<Interaction>()) {
      list.push_back(
          {{"path", path}, {"id", interaction->id}, {"state", interaction->CurrentStateName}});
    }
  });
  return list;
}

Json InteractionReport::Steps() {
  Json list = Json::array();
  ForEachObject([&list](const engine::SceneObject& object, const std::string& path) {
    for (const ActionObject* step : object.GetComponents<ActionObject>()) {
      list.push_back({{"path", path},
                      {"id", step->id},
                      {"kind", TypeName(*step)},
                      {"state", step->CurrentStateName},
                      {"finished", step->isFinished}});
    }
  });
  return list;
}

Json InteractionReport::Assessment() {
  std::shared_ptr<WebPlatform::Attempt> attempt;
  if (const ActionObjectController* controller = ActionObjectController::Instance())
    attempt = controller->currentAttempt;
  // The controller's attempt takes precedence; the learning resource is asked when there is no
  // controller or it holds no attempt.
  if (!attempt) {
    if (const auto& resource = ActivityContext::currentLearningResource())
      attempt = resource->attempt;
  }
  if (!attempt) return nullptr;
  return {{"score", attempt->score},
          {"percent_complete", attempt->percent_complete},
          {"answers", attempt->answers}};
}

Json InteractionReport::Links() {
  Json list = Json::array();
  ForEachObject([&list](const engine::SceneObject& object, const std::string& path) {
    // Asking for all components and sorting them by cast keeps both link kinds in a single pass,
    // in the order GetComponents gives.
    for (const engine::Component* component : object.GetComponents<engine::Component>()) {
      std::shared_ptr<Electrical::Locale> node;
      bool linked = false;
      std::string kind;
      if (const auto* link = dynamic_cast<const Electrical::LinkToLocale*>(component)) {
        node = link->locale();
        linked = link->linked;
      } else if (const auto* named =
                     dynamic_cast<const Electrical::LinkToNamedLocale*>(component)) {
        node = named->locale();
        linked = named->linked;
      } else {
        continue;
      }
      kind = TypeName(*component);
      if (kind.empty()) kind = "link";
      list.push_back(
          {{"path", path}, {"kind", kind}, {"node", NodePath(node)}, {"linked", linked}});
    }
  });
  return list;
}

void InteractionReport::WriteText(const Json& interactables, const Json& links, std::ostream& out) {
  out << "Interactables:\n";
  for (const Json& entry : interactables) {
    out << "  " << entry.value("path", "") << " (" << entry.value("id", "") << ") ["
        << entry.value("state", "") << "]\n";
  }
  out << "Links:\n";
  for (const Json& entry : links) {
    // The node may be null, and value() with a string default throws on a null that is present,
    // hence the type test. The key itself must exist, because operator[] on a const object does
    // not add it. An unresolved link ends in "-> (none) (not linked)".
    out << "  " << entry.value("path", "") << " " << entry.value("kind", "") << " -> "
        << (entry["node"].is_string() ? entry["node"].get<std::string>() : std::string("(none)"))
        << (entry.value("linked", false) ? "" : " (not linked)") << "\n";
  }
}

}  // namespace Quorvanta::InteractionSystem
