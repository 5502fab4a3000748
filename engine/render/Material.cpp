/*
 * Stores a material's property values by name and answers reads from them, falling back to what
 * the shader declares. Colours, floats, vectors and textures live in separate maps, so one name
 * can hold a value in several of them at once. Reads look in the map of their own type first,
 * colours and vectors then try each other's map, and Declared() supplies the shader default last.
 * Property setters compare the old value with the new one before storing it, and report a
 * difference through detail::PictureChanged().
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/core/ObjectTable.h"
#include "engine/core/PictureEpoch.h"

namespace engine {

namespace {
// The maps are keyed by std::string and have no lookup by string_view, so a temporary key is built
// for each search.
template <class Map>
auto FindIn(const Map& map, std::string_view name) {
  return map.find(std::string(name));
}
}  // namespace

// A null shader gives the material an empty name and the error shader; the name comes from the
// argument, not from the shader that replaces it.
Material::Material(Shader* shader)
    : Object(shader != nullptr ? shader->name() : std::string()),
      shader_(shader != nullptr ? shader : Shader::Find(Shader::kErrorShaderName)) {}

// The members are listed by hand, so a new field has to be added here too or copies will silently
// start with its default. Textures and the shader are copied as references, so both materials
// share them.
Material::Material(const Material& source)
    : Object(source),
      shader_(source.shader_),
      colors_(source.colors_),
      floats_(source.floats_),
      vectors_(source.vectors_),
      textures_(source.textures_),
      keywords_(source.keywords_),
      tags_(source.tags_),
      renderQueue_(source.renderQueue_) {
  globalIlluminationFlags = source.globalIlluminationFlags;
  enableInstancing = source.enableInstancing;
}

Material* Material::Create(Shader* shader) {
  return NewObject<Material>(shader);
}
Material* Material::Create(std::string_view shaderName) {
  return NewObject<Material>(Shader::Find(shaderName));
}
Material* Material::Copy(const Material& source) {
  return NewObject<Material>(source);
}

// Stored values stay when the shader changes, including those the new shader does not declare.
void Material::shader(Shader* value) {
  shader_ = value != nullptr ? value : Shader::Find(Shader::kErrorShaderName);
}

const ShaderProperty* Material::Declared(std::string_view name) const {
  const Shader* s = shader_.get();
  return s != nullptr ? s->FindProperty(name) : nullptr;
}

// A slot made by setting only a texture's scale or offset counts as well, even while its texture
// is null.
bool Material::HasProperty(std::string_view name) const {
  const std::string key(name);
  return Declared(name) != nullptr || colors_.count(key) > 0 || floats_.count(key) > 0 ||
         vectors_.count(key) > 0 || textures_.count(key) > 0;
}

void Material::SetColor(std::string_view name, const Color& value) {
  Color& slot = colors_[std::string(name)];
  if (!slot.Equals(value)) detail::PictureChanged();
  slot = value;
}

// A vector stored under the name is read as a colour, x to r through w to a: after SetVector with
// (1, 0, 0, 1) this gives opaque red. If both maps hold the name, the colour wins here and the
// vector wins in GetVector.
Color Material::GetColor(std::string_view name) const {
  if (auto it = FindIn(colors_, name); it != colors_.end()) return it->second;
  if (auto it = FindIn(vectors_, name); it != vectors_.end()) {
    return Color(it->second.x, it->second.y, it->second.z, it->second.w);
  }
  if (const auto* p = Declared(name)) {
    return Color(p->defaultValue.x, p->defaultValue.y, p->defaultValue.z, p->defaultValue.w);
  }
  return Color();
}

void Material::SetFloat(std::string_view name, float value) {
  auto [slot, added] = floats_.try_emplace(std::string(name), value);
  // try_emplace has already stored the value for a new name, so the comparison alone would miss a
  // first set; `added` covers that case.
  if (added || slot->second != value) detail::PictureChanged();
  // The map's iterators give only const access through `second`; value() is the way to write.
  slot.value() = value;
}

float Material::GetFloat(std::string_view name) const {
  if (auto it = FindIn(floats_, name); it != floats_.end()) return it->second;
  // A float property's default sits in the first component of the shader's default vector.
  if (const auto* p = Declared(name)) return p->defaultValue.x;
  return 0.0f;
}

void Material::SetVector(std::string_view name, const Vector4& value) {
  Vector4& slot = vectors_[std::string(name)];
  if (!slot.Equals(value)) detail::PictureChanged();
  slot = value;
}

Vector4 Material::GetVector(std::string_view name) const {
  if (auto it = FindIn(vectors_, name); it != vectors_.end()) return it->second;
  if (auto it = FindIn(colors_, name); it != colors_.end()) {
    return Vector4(it->second.r, it->second.g, it->second.b, it->second.a);
  }
  if (const auto* p = Declared(name)) return p->defaultValue;
  return Vector4();
}

Material::TextureSlot& Material::Slot(std::string_view name) {
  return textures_[std::string(name)];
}

void Material::SetTexture(std::string_view name, Texture* value) {
  Ref<Texture>& slot = textures_[std::string(name)].texture;
  if (slot.get() != value) detail::PictureChanged();
  slot = Ref<Texture>(value);
}

Texture* Material::GetTexture(std::string_view name) const {
  auto it = FindIn(textures_, name);
  return it == textures_.end() ? nullptr : it->second.texture.get();
}

void Material::SetTextureScale(std::string_view name, const Vector2& value) {
  Vector2& slot = textures_[std::string(name)].scale;
  if (!slot.Equals(value)) detail::PictureChanged();
  slot = value;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  auto it = FindIn(textures_, name);
  // Must match the initial scale in TextureSlot, so that a missing slot and a fresh one read the
  // same.
  return it == textures_.end() ? Vector2(1.0f, 1.0f) : it->second.scale;
}

void Material::SetTextureOffset(std::string_view name, const Vector2& value) {
  Vector2& slot = textures_[std::string(name)].offset;
  if (!slot.Equals(value)) detail::PictureChanged();
  slot = value;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  auto it = FindIn(textures_, name);
  return it == textures_.end() ? Vector2(0.0f, 0.0f) : it->second.offset;
}

std::vector<std::string> Material::GetTexturePropertyNames() const {
  std::vector<std::string> names;
  if (const Shader* s = shader_.get()) {
    for (const auto& p : s->properties()) {
      if (p.type == ShaderPropertyType::Texture) names.push_back(p.name);
    }
  }
  for (const auto& [name, slot] : textures_) {
    // Skips names the shader already gave: declared A and B with slots B and C result in A, B, C.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

void Material::EnableKeyword(std::string_view keyword) {
  // The check keeps each keyword in the list once, at the place where it was first enabled.
  if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  std::erase(keywords_, std::string(keyword));
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Goes through EnableKeyword so that repeats collapse: A, B, A becomes A, B. The list is taken by
// value, so passing the material's own keywords survives the clear().
void Material::shaderKeywords(std::vector<std::string> keywords) {
  keywords_.clear();
  for (auto& k : keywords)
    EnableKeyword(k);
}

int32_t Material::renderQueue() const {
  // Any negative value hands the choice to the shader, while 0 is a real setting.
  if (renderQueue_ >= 0) return renderQueue_;
  const Shader* s = shader_.get();
  return s != nullptr ? s->renderQueue() : 2000;
}

void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
  tags_[std::string(tag)] = std::string(value);
}

std::string Material::GetTag(std::string_view tag, bool searchFallbacks,
                             std::string_view fallback) const {
  (void)searchFallbacks;
  auto it = FindIn(tags_, tag);
  // Setting a tag to an empty string therefore hides it again, although its entry stays in the
  // map.
  if (it == tags_.end() || it->second.empty()) return std::string(fallback);
  return it->second;
}

// Replaces whole maps instead of merging: a value set here but absent from `other` is gone
// afterwards. The illumination flags and the instancing switch stay as they are.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  if (&other == this) return;
  colors_ = other.colors_;
  floats_ = other.floats_;
  vectors_ = other.vectors_;
  textures_ = other.textures_;
  renderQueue_ = other.renderQueue_;
  tags_ = other.tags_;
}

}  // namespace engine
