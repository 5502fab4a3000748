#include "platform/assets/JsonAssetBundleReader.h"

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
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
#include "platform/assets/AssetBundleReference.h"
#include "platform/assets/AssetDescriptionFormats.h"

namespace Quorvanta::JsonAssetBundle {

namespace {

// The textures of one bundle by their name and image text: materials of several objects
// that carry the same image (a sheet-steel finish on the cabinet and the burner box) share
// one texture instead of decoding the image again for each.
using TextureCache = std::map<std::pair<std::string_view, std::string_view>, engine::Texture2D*>;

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
    if (std::from_chars(property.value.data(), end, value).ptr == end)
      material->SetFloat(property.name, value);
  }
  return material;
}

}  // namespace

namespace {

// Reads a whole document without building it, noting whether its top level is an object
// whose "gameObjects" (the last one, as a parsed object keeps) is an array. The document
// is still checked through to its end: text that does not parse is no bundle.
class TopLevelShape : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool topIsObject = false;
  bool gameObjectsIsArray = false;

  bool null() override { return Value(false); }
  bool boolean(bool) override { return Value(false); }
  bool number_integer(number_integer_t) override { return Value(false); }
  bool number_unsigned(number_unsigned_t) override { return Value(false); }
  bool number_float(number_float_t, const string_t&) override { return Value(false); }
  bool string(string_t&) override { return Value(false); }
  bool binary(binary_t&) override { return Value(false); }
  bool start_object(std::size_t) override {
    if (depth_ == 0) topIsObject = true;
    Value(false);
    ++depth_;
    return true;
  }
  bool key(string_t& name) override {
    if (depth_ == 1) namesGameObjects_ = name == "gameObjects";
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    Value(true);
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // A value begins; at the top object's level it may be the value of "gameObjects".
  bool Value(bool isArray) {
    if (depth_ == 1 && namesGameObjects_) gameObjectsIsArray = isArray;
    namesGameObjects_ = false;
    return true;
  }

  int depth_ = 0;
  bool namesGameObjects_ = false;
};

}  // namespace

bool JsonAssetBundleReader::IsJsonAssetBundle(const std::string& json) {
  TopLevelShape shape;
  return nlohmann::json::sax_parse(json, &shape) && shape.topIsObject && shape.gameObjectsIsArray;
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
  TextureCache textures;
  for (const JsonSceneObject& record : bundle->gameObjects) {
    engine::SceneObject* object = engine::SceneObject::Create(record.name);
    if (!record.id.empty()) byId.emplace(record.id, object);
    made.emplace_back(object, &record);
    int32_t uid = 0;
    const char* end = record.id.data() + record.id.size();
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
    if (!record->parent.empty() && parent != byId.end() && parent->second != object) {
      object->transform()->SetParent(parent->second->transform(), false);
    } else if (root == nullptr) {
      root = object;
    }
    object->transform()->localPosition(record->position);
    const engine::Quaternion q = record->rotation;
    const bool zero = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f;
    object->transform()->localRotation(zero ? engine::Quaternion::identity : q);
    object->transform()->localScale(record->scale);
  }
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
  return [fallback](const std::string& json, const engine::BundleAssetEntry& entry,
                    std::string* error) -> engine::SceneObject* {
    if (IsJsonAssetBundle(json)) return Read(json, entry, error);
    if (fallback) return fallback(json, entry, error);
    if (error != nullptr) *error = "No reader for the template " + entry.path;
    return nullptr;
  };
}

}  // namespace Quorvanta::JsonAssetBundle
