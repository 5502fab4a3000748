#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RefRemap.h"
#include "platform/assets/S3Texture.h"

namespace engine {
class Renderer;
}

namespace Quorvanta::WebPlatform {

// Puts a material description on a renderer slot in the `Texture` loading stage: its
// own description, or the scene's description named by `UseMaterial` (followed every
// frame while playing).
class S3TextureLoader : public engine::Behaviour {
 public:
  QV_CLONEABLE(S3TextureLoader)

  S3Texture texture;
  engine::Ref<engine::Renderer> rendererToSet;
  std::string UseMaterial;
  int32_t MaterialIndex = 0;
  bool OnlyResurrectOnReference = false;
  bool loaded = false;

  void Start() override;
  void Update() override;
  void RemapRefs(const engine::RefRemap& remap) override;

  // Applies the description of that name (its own for ""), and sets `loaded`.
  void SetMaterialReference(const std::string& name);

 private:
  std::string lastUseMaterial_;
};

}  // namespace Quorvanta::WebPlatform
