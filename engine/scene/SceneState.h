#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"

namespace engine {

class SceneObject;

// The scenes of one world: the loaded ones in load order, the keep-across-loads scene,
// the template store, the active scene, pending loads and unloads, and the template
// cache.
class SceneState {
 public:
  struct Record {
    int32_t handle = 0;
    std::string name;
    int32_t buildIndex = -1;
    bool unloading = false;
    std::vector<SceneObject*> roots;
  };
  struct Pending {
    bool load = true;
    std::string name;  // load: the registered scene
    LoadSceneMode mode = LoadSceneMode::Single;
    int32_t handle = 0;  // unload: the scene
    std::shared_ptr<AsyncOperation> operation;
  };

  SceneState();
  static SceneState& Current();

  // A scene that counts as loaded (loaded list or keep scene), or the template store.
  Record* Find(int32_t handle);
  bool IsLoaded(int32_t handle) const;
  Record& AddLoaded(std::string name, int32_t buildIndex);
  void RemoveLoaded(int32_t handle);
  Record& keepScene();
  // Searches see the keep-across-loads scene first, then loaded scenes in load order.
  std::vector<Record*> searchOrder();

  // Where new root objects go: the scene being built, or the active one.
  int32_t creationScene() const { return creationOverride ? creationOverride : active; }

  void AddRoot(int32_t handle, SceneObject* object);
  void RemoveRoot(int32_t handle, SceneObject* object);
  int32_t RootIndex(int32_t handle, const SceneObject* object) const;
  void MoveRoot(int32_t handle, SceneObject* object, int32_t index);

  std::vector<std::unique_ptr<Record>> loaded;
  std::unique_ptr<Record> keep;
  Record templates;
  int32_t active = 0;
  int32_t creationOverride = 0;
  int32_t nextHandle = 1;
  std::vector<Pending> pending;
  std::unordered_map<std::string, Ref<SceneObject>> templateCache;

  Signal<Scene, LoadSceneMode> sceneLoaded;
  Signal<Scene> sceneUnloaded;
  Signal<Scene, Scene> activeSceneChanged;

 private:
  const Record* FindConst(int32_t handle) const;
};

}  // namespace engine
