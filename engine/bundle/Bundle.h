#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/BundleArchive.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"

namespace engine {

class SceneObject;
class Bundle;

// The assets of LoadAllAssetsAsync, once done.
class BundleRequest : public AsyncOperation {
 public:
  // Every asset loaded, in manifest order (destroyed ones read as absent).
  std::vector<Object*> allAssets() const;
  // The first asset, or null.
  Object* asset() const;

 private:
  friend class Bundle;
  void Finish(const std::vector<Object*>& assets);
  std::vector<Ref<Object>> assets_;
};

// A loaded asset bundle (see docs/bundle-format.md). Its assets load on request:
// textures and audio are decoded here; templates and scenes are text in the scene
// format, turned into objects by reader hooks that the scene format installs. While the
// bundle is loaded its scenes are registered with the SceneManager by name (the file
// name without folder and extension), so they load additively like any other scene.
// Unload ends the bundle; with `unloadAllLoadedObjects` it destroys what it loaded.
class Bundle final : public Object {
 public:
  // Builds the object tree of a template; returns its root, or null with an error.
  using TemplateReader = std::function<SceneObject*(
      const std::string& json, const BundleAssetEntry& entry, std::string* error)>;
  // Builds the objects of a scene into `scene` (created without parent, they go there);
  // false with an error when the text does not read.
  using SceneReader = std::function<bool(const std::string& json, Scene scene, std::string* error)>;
  static void SetTemplateReader(TemplateReader reader);
  static void SetSceneReader(SceneReader reader);

  explicit Bundle(BundleArchive archive);

  // Null, with an error text, when the bytes are not a bundle.
  static Bundle* LoadFromMemory(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  static Bundle* LoadFromFile(const std::filesystem::path& file, std::string* error = nullptr);
  // Bundles loaded in this world, in load order.
  static std::vector<Bundle*> GetAllLoadedBundles();
  static void UnloadAllBundles(bool unloadAllLoadedObjects);

  const BundleManifest& manifest() const { return archive_.manifest(); }
  std::vector<std::string> GetAllScenePaths() const { return manifest().scenes; }
  // The assets' names, in manifest order.
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view assetName) const;
  // The text of a scene file of the bundle (empty when it has no such scene).
  std::string SceneText(std::string_view scenePath) const;
  // Why the last load of a scene of this bundle (by its path) did not read; empty when it
  // read, or was not loaded.
  std::string SceneError(std::string_view scenePath) const;
  // The scene names this bundle registered with the SceneManager.
  const std::vector<std::string>& registeredScenes() const { return registeredScenes_; }

  // Loads every asset now (those loaded before are reused); assets that fail to load are
  // logged and left out.
  std::vector<Object*> LoadAllAssets();
  // The same, completing in the next frame's delivery stage.
  std::shared_ptr<BundleRequest> LoadAllAssetsAsync();
  // One asset by name, or null.
  Object* LoadAsset(std::string_view name);

  void Unload(bool unloadAllLoadedObjects);

 protected:
  void DestroyNow() override;

 private:
  static void CompleteLater(Ref<Bundle> bundle, std::shared_ptr<BundleRequest> request,
                            int32_t askedIn);
  Object* LoadEntry(std::size_t index, std::string* error);
  void RegisterScenes();
  void UnregisterScenes();

  BundleArchive archive_;
  std::vector<Ref<Object>> loaded_;  // per manifest asset
  std::vector<std::string> registeredScenes_;
  std::map<std::string, std::string, std::less<>> sceneErrors_;  // scene path -> reason
};

}  // namespace engine
