/*
 * Turns the text of a JSON bundle into a tree of scene objects in two passes. The first pass
 * creates each object with its tag, mesh and materials and notes its id. The second links objects
 * to parents and applies the local transforms, which lets a child stand before its parent in the
 * text. Materials made during one read share textures through a cache that lives only for that
 * read. Chain puts the format test in front of another reader.
 */
#include "platform/assets/JsonAssetBundleReader.h"

#include <charconv>
#include <map>
#include <string_view>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldJson.h"
#include "engine/serial/Json.h"
#include "platform/assets/AssetBundleReference.h"
#include "platform/assets/AssetDescriptionFormats.h"

namespace Quorvanta::JsonAssetBundle {

namespace {

// The textures of one bundle by their name and image text: materials of several objects
// that carry the same image (a sheet-steel finish on the cabinet and the burner box) share
// one texture instead of decoding the image again for each.
using TextureCache = std::map<std::pair<std::string_view, std::string_view>, engine::Texture2D*>;

// The key views the strings of `map`, so the record must outlive the cache. A failed image is
// cached as null too, so it is tried once per bundle and not again for each material that carries
// it.
engine::Texture2D* TextureOf(const JsonShaderMap& map, TextureCache& textures) {
  const std::pair<std::string_view, std::string_view> key(map.hash, map.map);
  if (const auto found = textures.find(key); found != textures.end()) return found->second;
  std::string error;
  engine::Texture2D* texture = map.CreateTexture(&error);
  if (texture != nullptr) texture->name(map.hash);
  textures.emplace(key, texture);
  return texture;
}

engine::Material* MakeMaterial(const JsonMaterial& record, TextureCache& textures) {
  engine::Material* material = engine::Material::Create(engine::Shader::Find(record.shaderName));
  material->name(record.name);
  material->color(record.color);
  // A map whose image fails is left out together with its tiling and offset; the material is still
  // made.
  for (const JsonShaderMap& map : record.maps) {
    engine::Texture2D* texture = TextureOf(map, textures);
    if (texture == nullptr) continue;
    material->SetTexture(map.name, texture);
    material->SetTextureScale(map.name, engine::Vector2(map.tilingX, map.tilingY));
    material->SetTextureOffset(map.name, engine::Vector2(map.offsetX, map.offsetY));
  }
  for (const JsonMaterialProperty& property : record.properties) {
    float value = 0.0f;
    const char* end = property.value.data() + property.value.size();
    // Only text read to its last character counts as a number: "0.5" is set, while "0.5,1" stops
    // at the comma and is skipped.
    if (std::from_chars(property.value.data(), end, value).ptr == end)
      material->SetFloat(property.name, value);
  }
  return material;
}

}  // namespace

bool JsonAssetBundleReader::IsJsonAssetBundle(const std::string& json) {
  // The whole document is read (text that does not parse is no bundle), but only its top
  // two levels are built: the top object and the kinds of its values. Of a repeated key the
  // last value counts, as a parsed object keeps.
  engine::Json top;
  if (!engine::ParseJson(json, 2, top, nullptr) || !top.is_object()) return false;
  const auto objects = top.find("gameObjects");
  return objects != top.end() && objects->is_array();
}

engine::SceneObject* JsonAssetBundleReader::Read(const std::string& json,
                                                 const engine::BundleAssetEntry& entry,
                                                 std::string* error) {
  std::string why;
  auto bundle = engine::FieldJson::FromJson<JsonAssetBundle>(json, {}, &why);
  if (!bundle) {
    if (error != nullptr) *error = "The JSON bundle " + entry.path + " does not read: " + why;
    return nullptr;
  }
  std::map<std::string, engine::SceneObject*> byId;
  std::vector<std::pair<engine::SceneObject*, const JsonSceneObject*>> made;
  engine::SceneObject* root = nullptr;
  // The cache keys and the record pointers in `made` point into `bundle`, so its records must not
  // be moved or changed before the return.
  TextureCache textures;
  for (const JsonSceneObject& record : bundle->gameObjects) {
    engine::SceneObject* object = engine::SceneObject::Create(record.name);
    // When an id repeats, emplace keeps the first object, and children naming that id go to it.
    if (!record.id.empty()) byId.emplace(record.id, object);
    made.emplace_back(object, &record);
    int32_t uid = 0;
    const char* end = record.id.data() + record.id.size();
    // The empty id is ruled out first because from_chars stops at the end of empty text as well.
    // Id "12" gives tag 12; "12a" gives none.
    if (!record.id.empty() && std::from_chars(record.id.data(), end, uid).ptr == end)
      object->AddComponent<WebPlatform::AssetBundleTag>()->uid = uid;
    if (record.mesh) {
      object->AddComponent<engine::MeshFilter>()->sharedMesh(record.mesh->CreateMesh());
      std::vector<engine::Material*> materials;
      for (const JsonMaterial& m : record.mesh->materials)
        materials.push_back(MakeMaterial(m, textures));
      object->AddComponent<engine::MeshRenderer>()->sharedMaterials(materials);
    }
  }
  for (auto& [object, record] : made) {
    auto parent = byId.find(record->parent);
    // An unknown parent id, or an object naming itself, counts as having no parent. The first such
    // object becomes the root; later ones wait for the last loop.
    if (!record->parent.empty() && parent != byId.end() && parent->second != object) {
      object->transform()->SetParent(parent->second->transform(), false);
    } else if (root == nullptr) {
      root = object;
    }
    object->transform()->localPosition(record->position);
    const engine::Quaternion q = record->rotation;
    // Four zeros are not a rotation, so they are replaced by the identity.
    const bool zero = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f;
    object->transform()->localRotation(zero ? engine::Quaternion::identity : q);
    object->transform()->localScale(record->scale);
  }
  // No root is left when the list is empty or every object found another one as parent. What was
  // created is destroyed, so a failed read leaves no objects behind.
  if (root == nullptr) {
    for (auto& [object, record] : made)
      engine::Object::DestroyImmediate(object);
    if (error != nullptr) *error = "The JSON bundle " + entry.path + " has no top object";
    return nullptr;
  }
  // Objects outside the root's tree (a second top object) go under the root.
  for (auto& [object, record] : made) {
    if (object != root && object->transform()->parent() == nullptr)
      object->transform()->SetParent(root->transform(), false);
  }
  return root;
}

engine::Bundle::TemplateReader JsonAssetBundleReader::Chain(
    engine::Bundle::TemplateReader fallback) {
  // The fallback is captured by value, so the returned reader can outlive this call. Text
  // recognised as a JSON bundle never reaches the fallback, even when Read then fails.
  return [fallback](const std::string& json, const engine::BundleAssetEntry& entry,
                    std::string* error) -> engine::SceneObject* {
    if (IsJsonAssetBundle(json)) return Read(json, entry, error);
    if (fallback) return fallback(json, entry, error);
    if (error != nullptr) *error = "No reader for the template " + entry.path;
    return nullptr;
  };
}

}  // namespace Quorvanta::JsonAssetBundle
