/*
 * Keeps a process-wide registry of shader definitions, filled with the built-in ones, and makes
 * Shader objects from them on demand. Find turns a name into a definition, then into the one
 * cached object for the current engine generation. Definitions outlast a change of generation; the
 * cached objects do not. The registry's mutex guards both maps, while property ids have a table
 * and mutex of their own.
 */
#include "engine/render/Shader.h"

#include <map>
#include <mutex>

#include "engine/core/ObjectTable.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {

using Type = ShaderPropertyType;

ShaderProperty P(std::string name, Type type, Vector4 value = {}) {
  return {std::move(name), type, value};
}

std::vector<ShaderProperty> StandardProperties() {
  return {
      P("_Color", Type::Color, {1, 1, 1, 1}),
      P("_MainTex", Type::Texture),
      P("_Cutoff", Type::Range, {0.5f, 0, 0, 0}),
      P("_Glossiness", Type::Range, {0.5f, 0, 0, 0}),
      P("_GlossMapScale", Type::Range, {1, 0, 0, 0}),
      P("_SmoothnessTextureChannel", Type::Float),
      P("_Metallic", Type::Range),
      P("_MetallicGlossMap", Type::Texture),
      P("_BumpScale", Type::Float, {1, 0, 0, 0}),
      P("_BumpMap", Type::Texture),
      P("_OcclusionStrength", Type::Range, {1, 0, 0, 0}),
      P("_OcclusionMap", Type::Texture),
      P("_EmissionColor", Type::Color, {0, 0, 0, 1}),
      P("_EmissionMap", Type::Texture),
      P("_Mode", Type::Float),
      P("_SrcBlend", Type::Float, {1, 0, 0, 0}),
      P("_DstBlend", Type::Float),
      P("_ZWrite", Type::Float, {1, 0, 0, 0}),
  };
}

std::vector<ShaderProperty> ColorAndTexture() {
  return {P("_Color", Type::Color, {1, 1, 1, 1}), P("_MainTex", Type::Texture)};
}

// Both maps use std::less<> so that a string_view can be looked up without building a string.
struct ShaderRegistry {
  std::mutex mutex;
  std::map<std::string, ShaderDefinition, std::less<>> definitions;
  // The shader objects of the current world, made on first use.
  std::map<std::string, Ref<Shader>, std::less<>> instances;
  // The Engine::generation() that instances belongs to; Find empties the map when the two differ.
  uint64_t generation = 0;

  ShaderRegistry() {
    // The name is read as the key before the assignment moves the definition away.
    auto add = [&](ShaderDefinition d) { definitions[d.name] = std::move(d); };
    add({"Standard", 2000, StandardProperties()});
    add({"Standard (Specular setup)", 2000, StandardProperties()});
    // Lit and tinted by the mesh's vertex colours (wires coloured per section).
    add({"Vertex Color Standard", 2000, StandardProperties()});
    add({"Unlit", 2000, {P("_Color", Type::Color, {1, 1, 1, 1})}});
    add({"Unlit/Color", 2000, {P("_Color", Type::Color, {1, 1, 1, 1})}});
    add({"Unlit/Texture", 2000, {P("_MainTex", Type::Texture)}});
    add({"Unlit/Transparent", 3000, {P("_MainTex", Type::Texture)}});
    add({"Sprites/Default", 3000, ColorAndTexture()});
    add({"UI/Default", 3000, ColorAndTexture()});
    // Drawn over everything else of its camera (pointer beams over the UI).
    add({"UI/RenderAboveUi", 3000, ColorAndTexture()});
    add({"Sprites Shader", 3000, ColorAndTexture()});
    // Writes depth only: it hides what lies behind it (a portal's entrance window).
    add({"Masked/Mask", 80, {}});
    add({"Skybox/Procedural",
         1000,
         {P("_Tint", Type::Color, {0.5f, 0.5f, 0.5f, 1}),
          P("_Exposure", Type::Range, {1, 0, 0, 0})}});
    add({"Particles/Standard Unlit",
         3000,
         {P("_Color", Type::Color, {1, 1, 1, 1}), P("_MainTex", Type::Texture),
          P("_Mode", Type::Float), P("_SrcBlend", Type::Float, {1, 0, 0, 0}),
          P("_DstBlend", Type::Float), P("_ZWrite", Type::Float, {1, 0, 0, 0})}});
    // Must stay registered: Find uses this entry without checking that it was found.
    add({std::string(Shader::kErrorShaderName), 2000, {}});
  }
};

ShaderRegistry& Registry() {
  static ShaderRegistry registry;
  return registry;
}

}  // namespace

// The base is initialised first, so the name is copied before the definition is moved from.
Shader::Shader(ShaderDefinition definition)
    : Object(definition.name), definition_(std::move(definition)) {}

// Linear search; the pointer leads into this shader's own property list and is null when the name
// is absent.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const auto& p : definition_.properties) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

void Shader::Register(ShaderDefinition definition) {
  auto& r = Registry();
  std::lock_guard lock(r.mutex);
  // Dropping the cached object makes the next Find build one from the new definition. Shader
  // objects already handed out keep their own copy of the old one.
  r.instances.erase(definition.name);
  r.definitions[definition.name] = std::move(definition);
}

int32_t Shader::PropertyToID(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, int32_t, std::less<>> ids;
  std::lock_guard lock(mutex);
  if (auto found = ids.find(name); found != ids.end()) return found->second;
  // Ids count up from 1, and entries are never removed, so size + 1 is always unused: the first
  // name gets 1, the second 2.
  const auto id = static_cast<int32_t>(ids.size()) + 1;
  ids.emplace(std::string(name), id);
  return id;
}

bool Shader::Exists(std::string_view name) {
  auto& r = Registry();
  std::lock_guard lock(r.mutex);
  return r.definitions.find(name) != r.definitions.end();
}

Shader* Shader::Find(std::string_view name) {
  auto& r = Registry();
  std::unique_lock lock(r.mutex);
  // Shaders cached under an earlier generation must not be handed out in the new one.
  if (r.generation != Engine::generation()) {
    r.instances.clear();
    r.generation = Engine::generation();
  }
  auto def = r.definitions.find(name);
  if (def == r.definitions.end()) def = r.definitions.find(kErrorShaderName);
  // Keyed by the definition's name, not the requested one, so all unknown names share a single
  // error shader.
  auto& slot = r.instances[def->first];
  if (Shader* existing = slot.get()) return existing;
  // Copied while the lock is held, because Register may replace the definition once it is
  // released.
  ShaderDefinition copy = def->second;
  lock.unlock();
  Shader* shader = NewObject<Shader>(std::move(copy));
  lock.lock();
  // Looked up afresh: while the lock was released, another thread may have erased the entry that
  // slot refers to.
  r.instances[shader->name()] = Ref<Shader>(shader);
  return shader;
}

}  // namespace engine
