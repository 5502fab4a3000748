/*
 * Registers the asset description records with the engine's type registry and turns their raw
 * contents into engine objects. The registration binds a text name to each listed member, which
 * lets reflection-based code such as FieldJson fill the records. Once a record is filled,
 * CreateMesh builds a mesh from its flat number lists and CreateTexture decodes an image from its
 * Base64 text. Both build a new object on every call and keep no reference to it.
 */
#include "platform/assets/AssetDescriptionFormats.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "platform/Crypto.h"
#include "platform/PlatformSettings.h"

namespace Quorvanta {

QV_REGISTER_TYPES(AssetDescriptionFormats) {
  namespace P = AssetPublish;
  // The quoted names are independent of the C++ names they are bound to, so renaming a member does
  // not change the registered name.
  engine::RegisterStruct<P::JsonColor>("Quorvanta.AssetPublish.JsonColor", kSystemModule, registry)
      .Field("r", &P::JsonColor::r)
      .Field("g", &P::JsonColor::g)
      .Field("b", &P::JsonColor::b);
  engine::RegisterStruct<P::JsonVector>("Quorvanta.AssetPublish.JsonVector", kSystemModule,
                                        registry)
      .Field("x", &P::JsonVector::x)
      .Field("y", &P::JsonVector::y)
      .Field("z", &P::JsonVector::z);
  engine::RegisterStruct<P::JsonTexture>("Quorvanta.AssetPublish.JsonTexture", kSystemModule,
                                         registry)
      .Field("type", &P::JsonTexture::type)
      .Field("url", &P::JsonTexture::url);
  engine::RegisterStruct<P::JsonMesh>("Quorvanta.AssetPublish.JsonMesh", kSystemModule, registry)
      .Field("parent_id", &P::JsonMesh::parent_id)
      .Field("scale", &P::JsonMesh::scale)
      .Field("name", &P::JsonMesh::name);
  engine::RegisterStruct<P::JsonMaterial>("Quorvanta.AssetPublish.JsonMaterial", kSystemModule,
                                          registry)
      .Field("id", &P::JsonMaterial::id)
      .Field("name", &P::JsonMaterial::name)
      .Field("color", &P::JsonMaterial::color)
      .Field("metallic", &P::JsonMaterial::metallic)
      .Field("smoothness", &P::JsonMaterial::smoothness)
      .Field("transparent", &P::JsonMaterial::transparent)
      .Field("opacity", &P::JsonMaterial::opacity)
      .Field("emissive", &P::JsonMaterial::emissive)
      .Field("textures", &P::JsonMaterial::textures);
  engine::RegisterStruct<P::JsonSceneHierarchy>("Quorvanta.AssetPublish.JsonSceneHierarchy",
                                                kSystemModule, registry)
      .Field("meshes", &P::JsonSceneHierarchy::meshes)
      .Field("materials", &P::JsonSceneHierarchy::materials);

  namespace B = JsonAssetBundle;
  // NonSerialized follows the `texture` field: the image travels as text in `map`, from which
  // CreateTexture can build a texture.
  engine::RegisterStruct<B::JsonShaderMap>("Quorvanta.JsonAssetBundle.JsonShaderMap", kSystemModule,
                                           registry)
      .Field("map", &B::JsonShaderMap::map)
      .Field("hash", &B::JsonShaderMap::hash)
      .Field("name", &B::JsonShaderMap::name)
      .Field("textureAlpha", &B::JsonShaderMap::textureAlpha)
      .Field("tilingX", &B::JsonShaderMap::tilingX)
      .Field("tilingY", &B::JsonShaderMap::tilingY)
      .Field("offsetX", &B::JsonShaderMap::offsetX)
      .Field("offsetY", &B::JsonShaderMap::offsetY)
      .Field("texture", &B::JsonShaderMap::texture)
      .NonSerialized();
  engine::RegisterStruct<B::JsonMaterialProperty>("Quorvanta.JsonAssetBundle.JsonMaterialProperty",
                                                  kSystemModule, registry)
      .Field("name", &B::JsonMaterialProperty::name)
      .Field("value", &B::JsonMaterialProperty::value);
  engine::RegisterStruct<B::JsonMaterial>("Quorvanta.JsonAssetBundle.JsonMaterial", kSystemModule,
                                          registry)
      .Field("color", &B::JsonMaterial::color)
      .Field("shaderName", &B::JsonMaterial::shaderName)
      .Field("name", &B::JsonMaterial::name)
      .Field("maps", &B::JsonMaterial::maps)
      .Field("properties", &B::JsonMaterial::properties);
  // Shares its short name with the AssetPublish record but not its content: this one carries the
  // geometry itself, the other just a parent id, scale and name. The namespace in the registered
  // name keeps the two apart.
  engine::RegisterStruct<B::JsonMesh>("Quorvanta.JsonAssetBundle.JsonMesh", kSystemModule, registry)
      .Field("triangles", &B::JsonMesh::triangles)
      .Field("uv", &B::JsonMesh::uv)
      .Field("vertices", &B::JsonMesh::vertices)
      .Field("normals", &B::JsonMesh::normals)
      .Field("materials", &B::JsonMesh::materials);
  engine::RegisterStruct<B::JsonSceneObject>("Quorvanta.JsonAssetBundle.JsonSceneObject",
                                             kSystemModule, registry)
      .Field("id", &B::JsonSceneObject::id)
      .Field("parent", &B::JsonSceneObject::parent)
      .Field("name", &B::JsonSceneObject::name)
      .Field("position", &B::JsonSceneObject::position)
      .Field("rotation", &B::JsonSceneObject::rotation)
      .Field("scale", &B::JsonSceneObject::scale)
      .Field("mesh", &B::JsonSceneObject::mesh);
  engine::RegisterStruct<B::JsonAssetBundle>("Quorvanta.JsonAssetBundle.JsonAssetBundle",
                                             kSystemModule, registry)
      .Field("gameObjects", &B::JsonAssetBundle::gameObjects);
}

namespace JsonAssetBundle {

namespace {

// Groups a flat list into vectors of three and drops an incomplete tail: 7 values give 2 vectors
// and the last value is ignored. Writing the test as `i + 2 < size` also keeps an empty list from
// wrapping the unsigned size below zero.
std::vector<engine::Vector3> Triples(const std::vector<float>& values) {
  std::vector<engine::Vector3> out;
  out.reserve(values.size() / 3);
  for (std::size_t i = 0; i + 2 < values.size(); i += 3)
    out.emplace_back(values[i], values[i + 1], values[i + 2]);
  return out;
}

}  // namespace

engine::Mesh* JsonMesh::CreateMesh() const {
  std::vector<engine::Vector2> uvs;
  uvs.reserve(uv.size() / 2);
  // Same rule in pairs: 5 values give 2 coordinates and the fifth is dropped.
  for (std::size_t i = 0; i + 1 < uv.size(); i += 2)
    uvs.emplace_back(uv[i], uv[i + 1]);
  engine::Mesh* mesh = engine::Mesh::Create();
  // Positions go in ahead of the triangle indices that refer to them. The list lengths are not
  // compared here: 12 position values make 4 vertices, so the indices have to stay within 0 to 3.
  mesh->vertices(Triples(vertices));
  mesh->triangles(triangles);
  mesh->uv(std::move(uvs));
  mesh->normals(Triples(normals));
  return mesh;
}

// Returns null when the text is not Base64 or the bytes do not load as an image. `error` may be
// null, in which case the Base64 failure shows just in the result.
engine::Texture2D* JsonShaderMap::CreateTexture(std::string* error) const {
  auto bytes = WebPlatform::Crypto::Base64Decode(map);
  if (!bytes) {
    if (error != nullptr) *error = "The map is not Base64 text";
    return nullptr;
  }
  engine::Texture2D* texture = engine::Texture2D::Create(1, 1);
  if (!texture->LoadImage(*bytes, error)) {
    // No one else holds this texture yet, so it has to be destroyed here before the pointer is
    // lost.
    engine::Object::DestroyImmediate(texture);
    return nullptr;
  }
  texture->Apply();
  return texture;
}

// The setting is read once, on the first call; later changes to the platform settings do not reach
// this string. Callers get a reference to the one shared copy, so assigning through it changes the
// value for everyone.
std::string& StaticVariables::s3URL() {
  static std::string url = WebPlatform::PlatformSettings::current().storage_bucket_root;
  return url;
}

}  // namespace JsonAssetBundle
}  // namespace Quorvanta
