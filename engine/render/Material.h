#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

enum class MaterialGlobalIlluminationFlags {
  None = 0,
  RealtimeEmissive = 1,
  BakedEmissive = 2,
  AnyEmissive = 3,
  EmissiveIsBlack = 4,
};

// A shader with values for its properties: named colours, floats, vectors and
// textures (each texture with tiling and offset), shader keywords, a render queue and
// override tags. A property the material has no value for reads as the shader's
// default (zero when the shader does not declare it).
class Material final : public Object {
 public:
  explicit Material(Shader* shader);
  // A copy of `source` with its own identity.
  Material(const Material& source);

  static Material* Create(Shader* shader);
  static Material* Create(std::string_view shaderName);
  static Material* Copy(const Material& source);

  Shader* shader() const { return shader_.get(); }
  void shader(Shader* value);

  // The shader declares it, or the material holds a value of that name.
  bool HasProperty(std::string_view name) const;

  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int32_t value) { SetFloat(name, static_cast<float>(value)); }
  int32_t GetInt(std::string_view name) const { return static_cast<int32_t>(GetFloat(name)); }
  void SetVector(std::string_view name, const Vector4& value);
  Vector4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, Texture* value);
  Texture* GetTexture(std::string_view name) const;
  void SetTextureScale(std::string_view name, const Vector2& value);
  Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureOffset(std::string_view name, const Vector2& value);
  Vector2 GetTextureOffset(std::string_view name) const;
  // Names of the texture properties (the shader's, then others set on the material).
  std::vector<std::string> GetTexturePropertyNames() const;

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void color(const Color& value) { SetColor("_Color", value); }
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void mainTexture(Texture* value) { SetTexture("_MainTex", value); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void mainTextureScale(const Vector2& value) { SetTextureScale("_MainTex", value); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void mainTextureOffset(const Vector2& value) { SetTextureOffset("_MainTex", value); }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // Enabled keywords in the order they were enabled.
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }
  void shaderKeywords(std::vector<std::string> keywords);

  // The queue the material draws in: the set value, or the shader's when it is -1.
  int32_t renderQueue() const;
  void renderQueue(int32_t value) { renderQueue_ = value; }
  // The value as set (-1: the shader's).
  int32_t rawRenderQueue() const { return renderQueue_; }

  void SetOverrideTag(std::string_view tag, std::string_view value);
  // The override tag's value; `fallback` when unset or set empty.
  std::string GetTag(std::string_view tag, bool searchFallbacks = false,
                     std::string_view fallback = {}) const;

  MaterialGlobalIlluminationFlags globalIlluminationFlags = MaterialGlobalIlluminationFlags::None;
  bool enableInstancing = false;

  // Copies every value (not the shader, keywords or name).
  void CopyPropertiesFromMaterial(const Material& other);

 private:
  struct TextureSlot {
    Ref<Texture> texture;
    Vector2 scale = Vector2(1.0f, 1.0f);
    Vector2 offset = Vector2(0.0f, 0.0f);
  };
  const ShaderProperty* Declared(std::string_view name) const;
  TextureSlot& Slot(std::string_view name);

  Ref<Shader> shader_;
  tsl::ordered_map<std::string, Color> colors_;
  tsl::ordered_map<std::string, float> floats_;
  tsl::ordered_map<std::string, Vector4> vectors_;
  tsl::ordered_map<std::string, TextureSlot> textures_;
  std::vector<std::string> keywords_;
  tsl::ordered_map<std::string, std::string> tags_;
  int32_t renderQueue_ = -1;
};

}  // namespace engine
