/*
 * Checks identifiers against a map from GUID text to holder, kept per engine world and emptied
 * when the active scene's name changes. The first holder to register a text keeps it.
 */
#include "core/ObjectGuidManager.h"

#include "engine/core/Guid.h"
#include "engine/runtime/PerWorld.h"
#include "engine/scene/SceneManager.h"

namespace Quorvanta {

namespace {

struct GuidState {
  std::string sceneName;
  std::optional<ObjectGuidManager::GuidMap> usedGuids;
};

GuidState& State() {
  static engine::PerWorld<GuidState> state;
  return state.Get();
}

}  // namespace

std::string& ObjectGuidManager::sceneName() {
  return State().sceneName;
}

std::optional<ObjectGuidManager::GuidMap>& ObjectGuidManager::usedGuids() {
  return State().usedGuids;
}

void ObjectGuidManager::ValidateID(std::string& id, const IObjectGuidHolder* holder) {
  const std::string& active = engine::SceneManager::GetActiveScene().name();
  std::optional<GuidMap>& used = usedGuids();
  if (active != sceneName()) {
    sceneName() = active;
    used.emplace();
  }
  if (!used) used.emplace();
  if (!id.empty() && engine::Guid::Parse(id)) {
    auto known = used->find(id);
    if (known == used->end()) {
      used->emplace(id, holder);
      return;
    }
    // The same holder may validate again without losing its identifier.
    if (known->second == holder) return;
  }
  // Reached for an empty, malformed or already taken text. If holder A registered a GUID and
  // holder B brings the same one, only B's string is rewritten.
  id = engine::Guid::NewGuid().ToString();
  used->insert_or_assign(id, holder);
}

}  // namespace Quorvanta
