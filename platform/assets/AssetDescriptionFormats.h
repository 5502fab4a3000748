#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
class Texture2D;
}  // namespace engine

// The published description of a gallery asset: its materials and meshes, as the
// gallery record's `scene_hierarchy` text carries them.
namespace Quorvanta::AssetPublish {

struct JsonColor {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
};

struct JsonVector {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct JsonTexture {
  // The material slot of the map ("_BumpMap", "_MetallicGlossMap", "_EmissionMap", ...).
  std::string type;
  std::string url;
};

struct JsonMesh {
  std::string parent_id;
  std::optional<JsonVector> scale;
  std::string name;
};

struct JsonMaterial {
  // The name of the bundle material this description belongs to.
  std::string id;
  std::string name;
  std::optional<JsonColor> color;
  float metallic = 0.0f;
  float smoothness = 0.5f;
  // "cutout", "fade" or "transparent"; anything else is opaque.
  std::string transparent;
  float opacity = 1.0f;
  std::optional<JsonColor> emissive;
  std::vector<JsonTexture> textures;
};

struct JsonSceneHierarchy {
  std::vector<JsonMesh> meshes;
  std::vector<JsonMaterial> materials;
};

}  // namespace Quorvanta::AssetPublish

// A whole asset bundle as JSON: objects with transforms, meshes as number arrays and
// materials with embedded images.
namespace Quorvanta::JsonAssetBundle {

struct JsonShaderMap {
  // The image (PNG or JPEG) as Base64 text.
  std::string map;
  std::string hash;
  // The material slot the map belongs to.
  std::string name;
  bool textureAlpha = false;
  float tilingX = 1.0f;
  float tilingY = 1.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  // The decoded texture, for the reader's use; never stored.
  engine::Ref<engine::Texture2D> texture;

  // A new texture decoded from `map`; null (with the reason in `error`) when `map` is not
  // Base64 or not an image.
  engine::Texture2D* CreateTexture(std::string* error = nullptr) const;
};

struct JsonMaterialProperty {
  std::string name;
  std::string value;
};

struct JsonMaterial {
  engine::Color color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  std::string shaderName = "Standard";
  std::string name;
  std::vector<JsonShaderMap> maps;
  std::vector<JsonMaterialProperty> properties;
};

struct JsonMesh {
  std::vector<int32_t> triangles;
  std::vector<float> uv;
  std::vector<float> vertices;
  std::vector<float> normals;
  // One per submesh.
  std::vector<JsonMaterial> materials;

  // A new mesh: positions and normals from each whole triple, texture coordinates from
  // each whole pair (a trailing incomplete group is dropped), and the triangles as one
  // index list (refused, logged, when it names a vertex the mesh lacks).
  engine::Mesh* CreateMesh() const;
};

struct JsonSceneObject {
  std::string id;
  // The parent object's id; empty at the top.
  std::string parent;
  std::string name;
  engine::Vector3 position;
  engine::Quaternion rotation = engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
  engine::Vector3 scale;
  std::optional<JsonMesh> mesh;
};

struct JsonAssetBundle {
  std::vector<JsonSceneObject> gameObjects;
};

// Set to the storage bucket root on first use; nothing reads it.
struct StaticVariables {
  static std::string& s3URL();
};

}  // namespace Quorvanta::JsonAssetBundle
