#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4 };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 defaultValue;  // colours as (r, g, b, a); floats in x
};

// What a shader is known by: its name, its properties with their defaults, and the
// render queue of its materials.
struct ShaderDefinition {
  std::string name;
  int32_t renderQueue = 2000;
  std::vector<ShaderProperty> properties;
};

// A shader, as data: a name and the properties its materials carry. Find gives the
// shader of a known name; an unknown name gives the error shader
// ("Hidden/InternalErrorShader"), as a missing shader shows in a build.
class Shader final : public Object {
 public:
  static constexpr std::string_view kErrorShaderName = "Hidden/InternalErrorShader";

  explicit Shader(ShaderDefinition definition);

  // The shader of that name; the error shader when no shader has that name.
  static Shader* Find(std::string_view name);
  // Whether a shader of that name exists.
  static bool Exists(std::string_view name);
  // Adds (or replaces) a shader definition; survives Engine::Reset.
  static void Register(ShaderDefinition definition);
  // The id of a property name: the same for the same name for the whole run, distinct for
  // distinct names, never 0.
  static int32_t PropertyToID(std::string_view name);

  bool isErrorShader() const { return name() == kErrorShaderName; }
  int32_t renderQueue() const { return definition_.renderQueue; }
  const std::vector<ShaderProperty>& properties() const { return definition_.properties; }
  const ShaderProperty* FindProperty(std::string_view name) const;

 private:
  ShaderDefinition definition_;
};

}  // namespace engine
