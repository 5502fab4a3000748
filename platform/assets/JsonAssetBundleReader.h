#pragma once

#include <string>

#include "engine/bundle/Bundle.h"

namespace Quorvanta::JsonAssetBundle {

// Builds a bundle template written as a JSON bundle (objects with transforms, meshes as
// number arrays, materials with embedded images): every object under its parent (by id),
// with a mesh filter and renderer when it has a mesh. An object whose id is a whole
// number carries that number as its asset-bundle tag, which is how the shells of a
// placed gallery asset find it. The first object without a parent is the root.
class JsonAssetBundleReader {
 public:
  JsonAssetBundleReader() = delete;

  // Whether the text is a JSON bundle ({"gameObjects": [...]}).
  static bool IsJsonAssetBundle(const std::string& json);
  // The root object, or null with the reason in `error`.
  static engine::SceneObject* Read(const std::string& json, const engine::BundleAssetEntry& entry,
                                   std::string* error);
  // A template reader that reads JSON bundles and hands every other text to `fallback`.
  static engine::Bundle::TemplateReader Chain(engine::Bundle::TemplateReader fallback);
};

}  // namespace Quorvanta::JsonAssetBundle
