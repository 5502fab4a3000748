#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"

namespace engine {

class Object;

// Scenes by name, built by registered builder functions. A single (replacing) load
// destroys every object not kept across loads; an additive load adds a scene. Loading
// an unregistered name is an error (logged, reported), never a crash.
class SceneManager {
 public:
  // Builds the scene's objects; objects created without a parent while it runs go into
  // `scene`.
  using Builder = std::function<void(Scene scene)>;

  // Registers (or replaces) the builder of a named scene; an empty builder makes an
  // empty scene. The registration order gives the build index. Survives Engine::Reset.
  static void RegisterScene(std::string name, Builder builder = {});
  static void UnregisterScene(std::string_view name);
  static bool IsRegistered(std::string_view name);

  // Loads at once: builds the scene, makes it active when single, raises sceneLoaded.
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single,
                        std::string* error = nullptr);
  // Loads at the end of the current frame; the operation is done then.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads at the end of the current frame, destroying the scene's objects. The last
  // loaded scene cannot be unloaded.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int32_t buildIndex);
  // A new empty scene, loaded additively at once.
  static Scene CreateScene(std::string name);

  static bool SetActiveScene(Scene scene);
  static Scene GetActiveScene();
  // The first loaded scene of that name (or the keep-across-loads scene by its name).
  static Scene GetSceneByName(std::string_view name);
  static Scene GetSceneByBuildIndex(int32_t buildIndex);
  // Loaded scenes, in load order (the keep-across-loads scene is not counted).
  static int32_t sceneCount();
  static Scene GetSceneAt(int32_t index);

  // Moves the root of the object (or of a component's object) into the keep-across-loads
  // scene, so that single loads leave it alive.
  static void DontDestroyOnLoad(Object* object);

  static Signal<Scene, LoadSceneMode>& sceneLoaded();
  static Signal<Scene>& sceneUnloaded();
  // (previous active scene, new active scene)
  static Signal<Scene, Scene>& activeSceneChanged();

  // Frame loop: completes the loads and unloads asked for so far.
  static void CompletePendingOperations();
};

}  // namespace engine
