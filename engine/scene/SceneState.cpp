/*
 * Keeps the scene records of one world and finds them by handle. Handles come from one increasing
 * counter, so the handle of a removed scene does not come to mean a later one. Functions that
 * change the scenes or their root lists also advance the hierarchy epoch counter, even when the
 * handle they are given matches nothing.
 */
#include "engine/scene/SceneState.h"

#include <algorithm>

#include "engine/core/HierarchyEpoch.h"
#include "engine/runtime/Engine.h"

namespace engine {

SceneState::SceneState() {
  ++detail::HierarchyEpochCounter();
  templates.handle = kTemplateSceneHandle;
  templates.name = "Templates";
  // A world starts with one empty scene, active.
  active = AddLoaded("Untitled", -1).handle;
}

SceneState& SceneState::Current() {
  return Engine::Get().scenes();
}

const SceneState::Record* SceneState::FindConst(int32_t handle) const {
  if (handle == kTemplateSceneHandle) return &templates;
  if (keep && keep->handle == handle) return keep.get();
  for (const auto& r : loaded) {
    if (r->handle == handle) return r.get();
  }
  return nullptr;
}

// Casting const away is allowed because this function is itself non-const, so the record found is
// modifiable.
SceneState::Record* SceneState::Find(int32_t handle) {
  return const_cast<Record*>(FindConst(handle));
}

bool SceneState::IsLoaded(int32_t handle) const {
  return handle != kTemplateSceneHandle && FindConst(handle) != nullptr;
}

SceneState::Record& SceneState::AddLoaded(std::string name, int32_t buildIndex) {
  ++detail::HierarchyEpochCounter();
  auto record = std::make_unique<Record>();
  record->handle = nextHandle++;
  record->name = std::move(name);
  record->buildIndex = buildIndex;
  // Records are held by pointer, so the returned reference survives growth of the list and ends
  // with RemoveLoaded.
  loaded.push_back(std::move(record));
  return *loaded.back();
}

void SceneState::RemoveLoaded(int32_t handle) {
  ++detail::HierarchyEpochCounter();
  std::erase_if(loaded, [handle](const auto& r) { return r->handle == handle; });
}

// Created on first request and numbered by the same counter as loaded scenes, so handles cannot
// clash.
SceneState::Record& SceneState::keepScene() {
  if (!keep) {
    ++detail::HierarchyEpochCounter();
    keep = std::make_unique<Record>();
    keep->handle = nextHandle++;
    keep->name = "DontDestroyOnLoad";
  }
  return *keep;
}

std::vector<SceneState::Record*> SceneState::searchOrder() {
  std::vector<Record*> order;
  order.reserve(loaded.size() + 1);
  if (keep) order.push_back(keep.get());
  for (auto& r : loaded)
    order.push_back(r.get());
  return order;
}

void SceneState::AddRoot(int32_t handle, SceneObject* object) {
  ++detail::HierarchyEpochCounter();
  // An unknown handle is ignored, and duplicates are not checked: adding a root twice lists it
  // twice.
  if (Record* r = Find(handle)) r->roots.push_back(object);
}

void SceneState::RemoveRoot(int32_t handle, SceneObject* object) {
  ++detail::HierarchyEpochCounter();
  if (Record* r = Find(handle)) std::erase(r->roots, object);
}

// 0 means first place, but also an unknown scene or an object that is not a root there.
int32_t SceneState::RootIndex(int32_t handle, const SceneObject* object) const {
  const Record* r = FindConst(handle);
  if (!r) return 0;
  auto it = std::find(r->roots.begin(), r->roots.end(), object);
  return it == r->roots.end() ? 0 : static_cast<int32_t>(it - r->roots.begin());
}

void SceneState::MoveRoot(int32_t handle, SceneObject* object, int32_t index) {
  ++detail::HierarchyEpochCounter();
  Record* r = Find(handle);
  if (!r) return;
  auto it = std::find(r->roots.begin(), r->roots.end(), object);
  if (it == r->roots.end()) return;
  r->roots.erase(it);
  // Clamped after the removal, so the index counts places among the remaining roots: moving A in
  // [A, B, C] to 5 leaves [B, C], clamps to 2 and gives [B, C, A].
  index = std::clamp(index, 0, static_cast<int32_t>(r->roots.size()));
  r->roots.insert(r->roots.begin() + index, object);
}

}  // namespace engine
