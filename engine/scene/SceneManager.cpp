/*
 * Loads, unloads and activates scenes by running registered builders against the records in the
 * current SceneState. Immediate loads go straight to LoadNow; asynchronous requests are checked,
 * queued in `pending`, and carried out by CompletePendingOperations through LoadNow and UnloadNow.
 * A Scene is just a handle that is looked up at each query, so it may outlive its record.
 * Builders, signals and destruction can run outside code that changes the same lists, so the order
 * of steps and the copies taken here matter.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneState.h"

namespace engine {

namespace {

struct BuilderEntry {
  std::string name;
  SceneManager::Builder builder;
};

// Shared by all worlds and not deleted, so it can be used during static construction and
// destruction.
std::vector<BuilderEntry>& Builders() {
  static auto* builders = new std::vector<BuilderEntry>();
  return *builders;
}

int32_t BuilderIndex(std::string_view name) {
  auto& b = Builders();
  for (size_t i = 0; i < b.size(); ++i) {
    if (b[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

SceneState& S() {
  return SceneState::Current();
}

std::string NotRegistered(std::string_view name) {
  return "Scene '" + std::string(name) + "' cannot be loaded: no scene of that name is registered";
}

// Destroys every root of a scene, including roots that callbacks add meanwhile.
void DestroyRoots(int32_t handle) {
  // The limit of 16 passes stops callbacks that keep adding roots from looping forever. The record
  // is looked up again in each pass because a callback may have removed it.
  for (int pass = 0; pass < 16; ++pass) {
    SceneState::Record* record = S().Find(handle);
    if (!record || record->roots.empty()) return;
    // Iterates over a copy, since the live list can change while its roots are destroyed.
    const std::vector<SceneObject*> roots = record->roots;
    for (SceneObject* root : roots)
      Object::DestroyImmediate(root);
  }
}

// `active` changes before the signal is raised, so listeners calling GetActiveScene already see
// the new scene. Activating the active scene raises nothing.
void SetActive(int32_t handle) {
  const int32_t previous = S().active;
  if (previous == handle) return;
  S().active = handle;
  S().activeSceneChanged.Raise(Scene(previous), Scene(handle));
}

// An unknown handle is ignored, which covers a queued unload whose scene was already removed by an
// earlier load. The keep scene and the template store are refused.
void UnloadNow(int32_t handle) {
  SceneState::Record* record = S().Find(handle);
  if (!record || record == S().keep.get() || handle == kTemplateSceneHandle) return;
  // Set before any callback runs, so that SetActiveScene and UnloadSceneAsync refuse this scene
  // while it is being torn down.
  record->unloading = true;
  // Another scene takes over before the roots are destroyed, so that parentless objects made by
  // destruction callbacks do not default to this one. The loop stops right after SetActive because
  // listeners may have changed `loaded`.
  if (S().active == handle) {
    for (const auto& r : S().loaded) {
      if (r->handle != handle) {
        SetActive(r->handle);
        break;
      }
    }
  }
  DestroyRoots(handle);
  // Raised while the record still exists, so listeners can read the scene's name; its roots are
  // destroyed by then.
  S().sceneUnloaded.Raise(Scene(handle));
  S().RemoveLoaded(handle);
}

bool LoadNow(std::string_view name, LoadSceneMode mode, std::string* error) {
  const int32_t index = BuilderIndex(name);
  if (index < 0) {
    const std::string text = NotRegistered(name);
    Log::Error(text);
    if (error) *error = text;
    return false;
  }
  // Copy: a builder may register scenes.
  const SceneManager::Builder builder = Builders()[static_cast<size_t>(index)].builder;
  // Only the handle is kept, because callbacks further down may unload the scene and free its
  // record.
  const int32_t handle = S().AddLoaded(std::string(name), index).handle;
  if (mode == LoadSceneMode::Single) {
    // The new scene is active first, so that objects made by destruction callbacks land
    // in it rather than in a scene on its way out.
    SetActive(handle);
    // Handles are gathered first because UnloadNow erases from `loaded`. With scenes 1 and 2
    // loaded and 3 new, this holds {1, 2}. The keep scene is not in `loaded`, so it survives.
    std::vector<int32_t> old;
    for (const auto& r : S().loaded) {
      if (r->handle != handle) old.push_back(r->handle);
    }
    for (int32_t h : old)
      UnloadNow(h);
  }
  // Sends parentless objects to the new scene even when it is not active: with scene 1 active and
  // an additive load making scene 2, creationScene() gives 2 during the builder and 1 afterwards.
  // Restoring the old value lets loads nest inside other builds.
  const int32_t previousOverride = S().creationOverride;
  S().creationOverride = handle;
  if (builder) Lifecycle::Safely(nullptr, [&] { builder(Scene(handle)); });
  S().creationOverride = previousOverride;
  S().sceneLoaded.Raise(Scene(handle), mode);
  return true;
}

// The operation is already complete when the caller receives it, so the error can be read at once.
std::shared_ptr<AsyncOperation> Failed(std::string error) {
  Log::Error(error);
  auto op = std::make_shared<AsyncOperation>();
  op->Complete(std::move(error));
  return op;
}

}  // namespace

// The state is final before the signal is raised, so listeners can read it. Later calls are
// ignored: the first error stands and the signal is raised once.
void AsyncOperation::Complete(std::string error) {
  if (done_) return;
  done_ = true;
  progress_ = 1.0f;
  error_ = std::move(error);
  completed_.Raise(*this);
}

// --- Scene

bool Scene::IsValid() const {
  // Find also answers for the template store, so that handle is excluded here. A default Scene has
  // handle 0, which matches no record because numbering starts at 1.
  return handle_ != kTemplateSceneHandle && S().Find(handle_);
}

const std::string& Scene::name() const {
  // Static, because the function returns a reference that must outlive the call. For a valid scene
  // the reference points into the record and dies with it.
  static const std::string empty;
  const SceneState::Record* r = IsValid() ? S().Find(handle_) : nullptr;
  return r ? r->name : empty;
}

// Stays true for a scene marked as unloading until its record is removed.
bool Scene::isLoaded() const {
  return S().IsLoaded(handle_);
}

int32_t Scene::buildIndex() const {
  const SceneState::Record* r = IsValid() ? S().Find(handle_) : nullptr;
  return r ? r->buildIndex : -1;
}

int32_t Scene::rootCount() const {
  const SceneState::Record* r = IsValid() ? S().Find(handle_) : nullptr;
  return r ? static_cast<int32_t>(r->roots.size()) : 0;
}

// Returns a copy of the list, so a caller can destroy or move roots while walking it.
std::vector<SceneObject*> Scene::GetRootObjects() const {
  const SceneState::Record* r = IsValid() ? S().Find(handle_) : nullptr;
  return r ? r->roots : std::vector<SceneObject*>{};
}

// --- SceneManager

void SceneManager::RegisterScene(std::string name, Builder builder) {
  // Replacing a builder keeps its place in the list, and with it the build index.
  const int32_t index = BuilderIndex(name);
  if (index >= 0) {
    Builders()[static_cast<size_t>(index)].builder = std::move(builder);
  } else {
    Builders().push_back({std::move(name), std::move(builder)});
  }
}

// Entries after the removed one move down by one build index, while scenes already loaded keep the
// index stored in their record.
void SceneManager::UnregisterScene(std::string_view name) {
  std::erase_if(Builders(), [&](const BuilderEntry& e) { return e.name == name; });
}

bool SceneManager::IsRegistered(std::string_view name) {
  return BuilderIndex(name) >= 0;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode, std::string* error) {
  return LoadNow(name, mode, error);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
  // The name is checked again in LoadNow when the operation runs, so a scene unregistered in
  // between is reported through the operation's error.
  if (!IsRegistered(name)) return Failed(NotRegistered(name));
  auto op = std::make_shared<AsyncOperation>();
  S().pending.push_back({true, std::string(name), mode, 0, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
  SceneState::Record* record = S().Find(scene.handle());
  if (!record || record == S().keep.get() || scene.handle() == kTemplateSceneHandle ||
      record->unloading) {
    return Failed("Scene cannot be unloaded: it is not loaded");
  }
  // Scenes already marked for unloading do not count. With A and B loaded, unloading A is accepted
  // because B remains; a request for B in the same frame then finds no others and is refused.
  const auto others = std::count_if(S().loaded.begin(), S().loaded.end(), [&](const auto& r) {
    return r->handle != scene.handle() && !r->unloading;
  });
  if (others == 0)
    return Failed("Scene '" + record->name + "' cannot be unloaded: it is the last loaded scene");
  // Marked at request time, not when the unload runs, so a repeated request fails and the count
  // above stays right.
  record->unloading = true;
  auto op = std::make_shared<AsyncOperation>();
  S().pending.push_back({false, record->name, LoadSceneMode::Additive, scene.handle(), op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  for (const auto& r : S().loaded) {
    // Skips marked scenes, so when two loaded scenes share a name, a second call unloads the
    // second one.
    if (r->name == name && !r->unloading) return UnloadSceneAsync(Scene(r->handle));
  }
  return Failed("Scene '" + std::string(name) + "' cannot be unloaded: it is not loaded");
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int32_t buildIndex) {
  for (const auto& r : S().loaded) {
    if (r->buildIndex == buildIndex && !r->unloading) return UnloadSceneAsync(Scene(r->handle));
  }
  return Failed("Scene " + std::to_string(buildIndex) + " cannot be unloaded: it is not loaded");
}

// The scene does not become active and no signal is raised; -1 records that no builder made it.
Scene SceneManager::CreateScene(std::string name) {
  return Scene(S().AddLoaded(std::move(name), -1).handle);
}

bool SceneManager::SetActiveScene(Scene scene) {
  SceneState::Record* record = S().Find(scene.handle());
  if (!record || record == S().keep.get() || scene.handle() == kTemplateSceneHandle ||
      record->unloading) {
    Log::Error("SetActiveScene: the scene is not loaded");
    return false;
  }
  SetActive(scene.handle());
  return true;
}

Scene SceneManager::GetActiveScene() {
  return Scene(S().active);
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  for (const auto& r : S().loaded) {
    if (r->name == name) return Scene(r->handle);
  }
  if (S().keep && S().keep->name == name) return Scene(S().keep->handle);
  return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int32_t buildIndex) {
  for (const auto& r : S().loaded) {
    if (r->buildIndex == buildIndex) return Scene(r->handle);
  }
  return Scene();
}

int32_t SceneManager::sceneCount() {
  return static_cast<int32_t>(S().loaded.size());
}

Scene SceneManager::GetSceneAt(int32_t index) {
  // An index outside the list gives an invalid Scene. Indices shift when an earlier scene is
  // unloaded.
  if (index < 0 || index >= sceneCount()) return Scene();
  return Scene(S().loaded[static_cast<size_t>(index)]->handle);
}

// A null pointer, another kind of object or a dead one is ignored silently, since both casts then
// leave nothing to move.
void SceneManager::DontDestroyOnLoad(Object* object) {
  SceneObject* so = dynamic_cast<SceneObject*>(object);
  if (!so) {
    if (auto* c = dynamic_cast<Component*>(object)) so = c->sceneObject();
  }
  if (!so || !so->alive()) return;
  // Records list only root objects, so the whole tree moves, even when a child was passed.
  SceneObject* root = so->transform()->root()->sceneObject();
  const int32_t from = root->sceneHandle_;
  if (from == kTemplateSceneHandle) {
    Log::Warning("DontDestroyOnLoad: a template cannot be kept across loads", root);
    return;
  }
  SceneState::Record& keep = S().keepScene();
  if (from == keep.handle) return;
  // The two lists and the object's own handle must change together, so that the root is listed in
  // exactly the scene it names.
  S().RemoveRoot(from, root);
  root->sceneHandle_ = keep.handle;
  S().AddRoot(keep.handle, root);
}

void Object::DontDestroyOnLoad(Object* object) {
  SceneManager::DontDestroyOnLoad(object);
}

Signal<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
  return S().sceneLoaded;
}
Signal<Scene>& SceneManager::sceneUnloaded() {
  return S().sceneUnloaded;
}
Signal<Scene, Scene>& SceneManager::activeSceneChanged() {
  return S().activeSceneChanged;
}

void SceneManager::CompletePendingOperations() {
  // Operations asked for while these complete wait for the next frame.
  std::vector<SceneState::Pending> pending = std::move(S().pending);
  // A moved-from vector has unspecified contents, so it is emptied explicitly before callbacks
  // queue new requests.
  S().pending.clear();
  // Runs in request order. `error` stays empty on success and after an unload, including one whose
  // scene is already gone.
  for (SceneState::Pending& p : pending) {
    std::string error;
    if (p.load) {
      LoadNow(p.name, p.mode, &error);
    } else {
      UnloadNow(p.handle);
    }
    p.operation->Complete(std::move(error));
  }
}

}  // namespace engine
