#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RefRemap.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Material;
class Renderer;
class Transform;
}  // namespace engine

namespace Quorvanta::WebPlatform {

// A coloured material with an optional image from the CDN folder "/images/", put on the
// object's sprite or mesh renderer in the `Texture` loading stage.
class TextureLoader : public engine::Behaviour {
 public:
  QV_CLONEABLE(TextureLoader)

  std::string loc;
  engine::Color color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  bool isSprite = false;
  int32_t materialIndex = 0;
  std::string newShader;
  bool initialized = false;
  // Never stored.
  bool texturesDownloaded = false;

  // The content delivery root + "/images/".
  static std::string ImageBaseUrl();

  void Start() override;
  // Stores `loc`; an initialised loader loads again.
  void setLoc(const std::string& value);
  void OnJsonLoad();
  // Puts a material of `color` (and the image at `loc`, when set) on slot `index` of a
  // sprite or mesh renderer; `instance`, when set, counts as done once the image has
  // arrived or failed (at once without an image).
  static void GrabTexture(TextureLoader* instance, engine::Renderer* renderer,
                          const engine::Color& color, const std::string& loc, int32_t index,
                          const std::string& newShader);

 private:
  engine::Ref<engine::Renderer> renderer_;
};

// Replaces chosen renderer materials with local ones.
class SetMaterialToLocal : public engine::Behaviour {
 public:
  QV_CLONEABLE(SetMaterialToLocal)
  struct AssignLocalMaterialSettings {
    engine::Ref<engine::Material> matToSet;
    int32_t indexToSetMat = 0;
    engine::Ref<engine::Renderer> rendererToSetMat;
  };
  std::vector<AssignLocalMaterialSettings> test;
  int32_t testIndex = 0;

  void SetRendererMaterial(int32_t index);
  void RemapRefs(const engine::RefRemap& remap) override;
};

// Data only: a physics material for a collider.
class PhysicsMaterialHelper : public engine::Behaviour {
 public:
  QV_CLONEABLE(PhysicsMaterialHelper)
  enum class PhysicMaterialCombine : int32_t {
    Average = 0,
    Minimum = 2,
    Multiply = 1,
    Maximum = 3
  };
  struct CustomPhysicsMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
  };
  engine::Ref<engine::Collider> colliderToSet;
  CustomPhysicsMaterial physicsMaterial;
  void RemapRefs(const engine::RefRemap& remap) override;
};

// A snapshot of a transform's world position and rotation.
struct SerializedTransform {
  engine::Ref<engine::Transform> obj;
  engine::Vector3 position;
  engine::Quaternion rotation;
};

}  // namespace Quorvanta::WebPlatform
