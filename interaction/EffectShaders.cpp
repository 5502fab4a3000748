/*
 * Gives the engine the names, numbers and property defaults of five effect shaders.
 * HighlightEffect::Awake calls it before creating its material, and calls after the first change
 * nothing.
 */
#include "interaction/EffectShaders.h"

#include <mutex>

#include "engine/render/Shader.h"

namespace Quorvanta::InteractionSystem {

void RegisterEffectShaders() {
  static std::once_flag once;
  // Each effect that wakes may call this; call_once lets one caller run the registrations and
  // makes simultaneous callers wait until they are complete.
  std::call_once(once, [] {
    using Type = engine::ShaderPropertyType;
    // A property declared without a value, such as "_Outline" or a texture, gets a
    // value-initialised Vector4.
    auto p = [](const char* name, Type type, engine::Vector4 value = {}) {
      return engine::ShaderProperty{name, type, value};
    };
    // The glow: an outline extruded by "_Outline", corrected by "_ScaleTrick".
    const std::vector<engine::ShaderProperty> glow = {
        p("_GlowColor", Type::Color, {1, 0, 0, 1}), p("_ScaleTrick", Type::Vector, {1, 1, 1, 1}),
        p("_Outline", Type::Float), p("_Opacity", Type::Float, {1, 0, 0, 0})};
    engine::Shader::Register({"Halvex/GlowVisible", 4000, glow});
    engine::Shader::Register({"Halvex/GlowHidden", 3000, glow});
    // The mask and composite passes of the screen-space highlights.
    const std::vector<engine::ShaderProperty> highlight = {p("_Color", Type::Color, {1, 1, 1, 1}),
                                                           p("_OccludeMap", Type::Texture),
                                                           p("_MainTex", Type::Texture)};
    engine::Shader::Register({"Custom/Highlight", 3000, highlight});
    engine::Shader::Register({"Custom/Hightlight_Secondary", 3000, highlight});
    engine::Shader::Register({"Hidden/FastBlur", 3000, {p("_MainTex", Type::Texture)}});
  });
}

}  // namespace Quorvanta::InteractionSystem
