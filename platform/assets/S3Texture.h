#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "platform/assets/SerializedMaterial.h"

namespace engine {
class Material;
class Renderer;
class SceneObject;
}  // namespace engine

namespace Quorvanta::WebPlatform {

// A stored material description with the material built from it: built in the `Material`
// loading stage (images through S3TextureLoaderManager) and put on renderers.
class S3Texture {
 public:
  enum class BlendMode : int32_t { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };
  static constexpr const char* kTextureError = "There was a problem downloading a texture.";

  S3Texture();
  // A copy has its own (unbuilt) run-time state.
  S3Texture(const S3Texture& other);
  S3Texture& operator=(const S3Texture& other);
  ~S3Texture();

  SerializedMaterial serializedMaterial;
  // Run time only.
  engine::Ref<engine::Material> instancedMaterial;
  engine::Ref<engine::SceneObject> parent;

  // The living descriptions initialised in the current scene.
  static std::vector<S3Texture*> texturesInScene();

  // Drops dead entries, queues BuildMaterials in the Material stage (while playing) and
  // lists this description.
  void Initialize();
  // 0 until built; then 1 without images, else the mean of the images' arrival flags.
  float DownloadProgress() const;
  // Builds (once) or refreshes the material from the description; a failed image is the
  // fatal load error kTextureError.
  void BuildMaterials();
  void ApplyToRenderer(engine::Renderer* renderer, int32_t matIndex);
  // The blend table; the blend values written are also stored in the description.
  void SetupMaterialWithBlendMode(engine::Material& material, BlendMode mode);
  // Destroys the built material of every listed description and empties the list.
  static void Clear();

 private:
  std::vector<float> downloadFlags_;
  bool built_ = false;
  // Tells callbacks and the scene list whether this description still exists.
  std::shared_ptr<S3Texture*> life_;
};

}  // namespace Quorvanta::WebPlatform
