/*
 * Keeps the bundles loaded in the current world and turns their archive entries into engine
 * objects on request. Loading parses the archive, lists the bundle and registers its scenes;
 * assets are built later by LoadEntry, which the load calls, synchronous or queued, share and
 * which remembers results per manifest index. Templates and scenes need reader hooks, which have
 * to be installed before such an entry is loaded. Shared state sits behind Bundles(), which first
 * clears what an earlier world left, and DestroyNow takes a bundle out of it again.
 */
#include "engine/bundle/Bundle.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneState.h"

namespace engine {

namespace {

struct BundleState {
  Bundle::TemplateReader templateReader;
  Bundle::SceneReader sceneReader;
  uint64_t generation = 0;
  std::vector<Ref<Bundle>> loaded;
  // Scene names registered by bundles, and by which one.
  std::map<std::string, Ref<Bundle>, std::less<>> sceneOwners;
};

BundleState& Bundles() {
  static BundleState state;
  // The reset happens on first use after the world changes. The two reader hooks are left alone,
  // so they need installing only once.
  if (state.generation != Engine::generation()) {
    // The bundles of an earlier world are gone; so are their scene registrations.
    for (auto& [name, owner] : state.sceneOwners)
      SceneManager::UnregisterScene(name);
    state.sceneOwners.clear();
    state.loaded.clear();
    state.generation = Engine::generation();
  }
  return state;
}

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

// Refs are resolved at each call, so an asset destroyed after the load drops out and the list may
// get shorter.
std::vector<Object*> BundleRequest::allAssets() const {
  std::vector<Object*> out;
  for (const auto& r : assets_) {
    if (Object* o = r.get()) out.push_back(o);
  }
  return out;
}

Object* BundleRequest::asset() const {
  for (const auto& r : assets_) {
    if (Object* o = r.get()) return o;
  }
  return nullptr;
}

void Bundle::SetTemplateReader(TemplateReader reader) {
  Bundles().templateReader = std::move(reader);
}
void Bundle::SetSceneReader(SceneReader reader) {
  Bundles().sceneReader = std::move(reader);
}

// The base is initialised before archive_, so the name is read before the archive is moved from.
Bundle::Bundle(BundleArchive archive)
    : Object(archive.manifest().name), archive_(std::move(archive)) {
  // One slot per manifest asset, under the same index; LoadEntry relies on this.
  loaded_.resize(archive_.manifest().assets.size());
}

Bundle* Bundle::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string* error) {
  auto archive = BundleArchive::Read(bytes, error);
  if (!archive) return nullptr;
  Bundle* bundle = NewObject<Bundle>(std::move(*archive));
  Bundles().loaded.emplace_back(bundle);
  bundle->RegisterScenes();
  return bundle;
}

Bundle* Bundle::LoadFromFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SetError(error, "Bundle: cannot read " + file.string());
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return LoadFromMemory(bytes, error);
}

std::vector<Bundle*> Bundle::GetAllLoadedBundles() {
  std::vector<Bundle*> out;
  for (const auto& b : Bundles().loaded) {
    if (Bundle* bundle = b.get()) out.push_back(bundle);
  }
  return out;
}

void Bundle::UnloadAllBundles(bool unloadAllLoadedObjects) {
  // Walks the copy that GetAllLoadedBundles returns, because destroying a bundle erases it from
  // the shared list.
  for (Bundle* b : GetAllLoadedBundles())
    b->Unload(unloadAllLoadedObjects);
}

void Bundle::RegisterScenes() {
  auto& state = Bundles();
  for (const auto& path : manifest().scenes) {
    const std::string sceneName = BundleManifest::StemOf(path);
    auto owner = state.sceneOwners.find(sceneName);
    // An owner entry may outlive its bundle as a dead Ref; such a name is taken over without a
    // warning.
    const bool ownedByLiveBundle =
        owner != state.sceneOwners.end() && owner->second.get() != nullptr;
    // A registered name without an owner entry came from somewhere other than a bundle. It keeps
    // its scene, and this bundle's scene is not registered at all.
    if (SceneManager::IsRegistered(sceneName) && owner == state.sceneOwners.end()) {
      Log::WarningFormat(
          "Bundle {0}: a scene named {1} exists already; the bundle's scene {2} "
          "cannot be loaded by name",
          name(), sceneName, path);
      continue;
    }
    if (ownedByLiveBundle) {
      Log::WarningFormat("Bundle {0}: the scene {1} now comes from this bundle, not from {2}",
                         name(), sceneName, owner->second->name());
      // The earlier owner must forget the name, or its unloading would unregister the scene that
      // now belongs to this bundle. Two paths with the same stem in one bundle also come through
      // here: the name leaves this bundle's own list and is added again below, so it is held once.
      std::erase(owner->second->registeredScenes_, sceneName);
    }
    Ref<Bundle> self(this);
    // The callback holds a Ref and its own copy of the path, not a raw pointer, since it may run
    // long after this loop. Bundle and reader are looked up when it runs, so a reader installed
    // after the bundle was loaded still serves.
    SceneManager::RegisterScene(sceneName, [self, path](Scene scene) {
      Bundle* bundle = self.get();
      if (bundle == nullptr) {
        Log::ErrorFormat("Scene {0}: its bundle was unloaded", path);
        return;
      }
      auto& reader = Bundles().sceneReader;
      if (!reader) {
        Log::ErrorFormat("Scene {0} of bundle {1}: no scene reader is installed", path,
                         bundle->name());
        return;
      }
      std::string error;
      bool ok = false;
      // An exception from the hook becomes an ordinary read error and does not pass into the scene
      // loading code.
      try {
        ok = reader(bundle->SceneText(path), scene, &error);
      } catch (const std::exception& e) {
        error = e.what();
      }
      if (!ok) {
        Log::ErrorFormat("Scene {0} of bundle {1} did not read: {2}", path, bundle->name(), error);
        // An empty text would make SceneError report success, so a fallback reason is stored.
        bundle->sceneErrors_[path] = error.empty() ? "the scene does not read" : error;
      } else {
        bundle->sceneErrors_.erase(path);
      }
    });
    state.sceneOwners[sceneName] = self;
    registeredScenes_.push_back(sceneName);
  }
}

void Bundle::UnregisterScenes() {
  auto& state = Bundles();
  // The list holds only the names this bundle still owns.
  for (const auto& sceneName : registeredScenes_) {
    SceneManager::UnregisterScene(sceneName);
    state.sceneOwners.erase(sceneName);
  }
  registeredScenes_.clear();
}

std::vector<std::string> Bundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& a : manifest().assets)
    names.push_back(a.name);
  return names;
}

bool Bundle::Contains(std::string_view assetName) const {
  const auto& assets = manifest().assets;
  return std::any_of(assets.begin(), assets.end(),
                     [&](const BundleAssetEntry& a) { return a.name == assetName; });
}

std::string Bundle::SceneError(std::string_view scenePath) const {
  const auto it = sceneErrors_.find(scenePath);
  return it == sceneErrors_.end() ? std::string() : it->second;
}

std::string Bundle::SceneText(std::string_view scenePath) const {
  const auto& scenes = manifest().scenes;
  if (std::find(scenes.begin(), scenes.end(), scenePath) == scenes.end()) return {};
  return archive_.Text(scenePath);
}

Object* Bundle::LoadEntry(std::size_t index, std::string* error) {
  // Returns the object built earlier while it still exists. A failed load or a destroyed object
  // leaves a null slot, so the next request tries again.
  if (Object* existing = loaded_[index].get()) return existing;
  const BundleAssetEntry& entry = manifest().assets[index];
  const std::vector<std::uint8_t>* bytes = archive_.Find(entry.path);
  if (bytes == nullptr) {
    SetError(error, "missing " + entry.path);
    return nullptr;
  }
  Object* object = nullptr;
  switch (entry.type) {
    case BundleAssetType::Texture:
      if (auto* t = Texture2D::Decode(*bytes, error)) {
        // Decode is not given a name, so the texture gets its manifest name here; the audio branch
        // passes it along.
        t->name(entry.name);
        object = t;
      }
      break;
    case BundleAssetType::Audio:
      object = AudioClip::Decode(*bytes, AudioType::Unknown, entry.name, error);
      break;
    case BundleAssetType::Template: {
      auto& reader = Bundles().templateReader;
      if (!reader) {
        SetError(error, "no template reader is installed");
        break;
      }
      // A template is an asset, built out of the world like the resource templates; it
      // enters a scene only as a copy.
      SceneState& scenes = SceneState::Current();
      // The override is shared state that steers where new objects go. It is saved and put back
      // after the catch, so a hook that throws a standard exception does not leave later objects
      // in the template scene.
      const int32_t previousOverride = scenes.creationOverride;
      scenes.creationOverride = kTemplateSceneHandle;
      try {
        object = reader(archive_.Text(entry.path), entry, error);
      } catch (const std::exception& e) {
        SetError(error, e.what());
        object = nullptr;
      }
      scenes.creationOverride = previousOverride;
      break;
    }
  }
  loaded_[index] = Ref<Object>(object);
  return object;
}

std::vector<Object*> Bundle::LoadAllAssets() {
  std::vector<Object*> out;
  if (!alive()) return out;
  for (std::size_t i = 0; i < loaded_.size(); ++i) {
    std::string error;
    if (Object* o = LoadEntry(i, &error)) {
      out.push_back(o);
    } else {
      Log::ErrorFormat("Bundle {0}: asset {1} did not load: {2}", name(), manifest().assets[i].path,
                       error);
    }
  }
  return out;
}

Object* Bundle::LoadAsset(std::string_view assetName) {
  const auto& assets = manifest().assets;
  for (std::size_t i = 0; i < assets.size(); ++i) {
    // When several assets share a name, the first in manifest order is returned, even if it fails
    // to load and a later one would not.
    if (assets[i].name != assetName) continue;
    std::string error;
    Object* o = LoadEntry(i, &error);
    if (o == nullptr) {
      Log::ErrorFormat("Bundle {0}: asset {1} did not load: {2}", name(), assets[i].path, error);
    }
    return o;
  }
  return nullptr;
}

// Loads in the delivery stage of a frame after the one that asked.
void Bundle::CompleteLater(Ref<Bundle> bundle, std::shared_ptr<BundleRequest> request,
                           int32_t askedIn) {
  MainThreadQueue::Post([bundle, request, askedIn] {
    // A task that runs in the asking frame only queues itself again. The Ref lets a later run
    // notice that the bundle has gone, and the request is then completed with an error so that
    // whoever waits on it is not left hanging.
    if (Time::frameCount() == askedIn) {
      CompleteLater(bundle, request, askedIn);
      return;
    }
    Bundle* b = bundle.get();
    if (b == nullptr) {
      request->Complete("the bundle was unloaded");
      return;
    }
    request->Finish(b->LoadAllAssets());
  });
}

void BundleRequest::Finish(const std::vector<Object*>& assets) {
  // The list is filled before Complete, so the assets are there once the request reads as done.
  for (Object* o : assets)
    assets_.emplace_back(o);
  Complete();
}

std::shared_ptr<BundleRequest> Bundle::LoadAllAssetsAsync() {
  auto request = std::make_shared<BundleRequest>();
  if (!alive()) {
    request->Complete("the bundle was unloaded");
    return request;
  }
  CompleteLater(Ref<Bundle>(this), request, Time::frameCount());
  return request;
}

void Bundle::Unload(bool unloadAllLoadedObjects) {
  if (!alive()) return;
  if (unloadAllLoadedObjects) {
    for (auto& r : loaded_) {
      if (Object* o = r.get()) Object::DestroyImmediate(o);
    }
  }
  // Drops only the references; when the flag is false the loaded objects live on without the
  // bundle.
  loaded_.clear();
  Object::DestroyImmediate(this);
}

void Bundle::DestroyNow() {
  // Scene names and the list entry go while the bundle is still intact; the base class finishes
  // the destruction last. Dead Refs of other bundles are swept out in the same pass.
  UnregisterScenes();
  auto& loaded = Bundles().loaded;
  std::erase_if(loaded, [this](const Ref<Bundle>& b) { return b.object() == this || !b; });
  Object::DestroyNow();
}

}  // namespace engine
