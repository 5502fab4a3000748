/*
 * Applies a material description to one renderer slot and reapplies it when the chosen name
 * changes. Start queues the first application with the scenario's loading stages, and Update
 * compares the public name with a private copy of the last one handled. Both paths end in
 * SetMaterialReference, which picks between the component's own description and one found by name
 * in the scene. Outside play mode Start and Update do nothing.
 */
#include "platform/assets/S3TextureLoader.h"

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(S3TextureLoader) {
  engine::RegisterClass<S3TextureLoader>("Quorvanta.WebPlatform.S3TextureLoader", kSystemModule,
                                         registry)
      .Base<engine::Behaviour>()
      .Field("texture", &S3TextureLoader::texture)
      .Field("rendererToSet", &S3TextureLoader::rendererToSet)
      .Field("UseMaterial", &S3TextureLoader::UseMaterial)
      .Field("MaterialIndex", &S3TextureLoader::MaterialIndex)
      .Field("OnlyResurrectOnReference", &S3TextureLoader::OnlyResurrectOnReference)
      .Field("loaded", &S3TextureLoader::loaded);
}

void S3TextureLoader::RemapRefs(const engine::RefRemap& remap) {
  remap(rendererToSet);
}

void S3TextureLoader::Start() {
  if (!engine::Application::isPlaying()) return;
  if (UseMaterial.empty()) texture.Initialize();
  // Recording the name now keeps Update from applying it before the loading stage runs the
  // callback.
  lastUseMaterial_ = UseMaterial;
  ScenarioStages::AddLoadingObject(
      Json::LoadingBucket::Bucket::Texture,
      engine::Delegate<>(this, [this] { SetMaterialReference(UseMaterial); }), [] { return 1.0f; },
      1.0f);
}

void S3TextureLoader::Update() {
  if (!engine::Application::isPlaying()) return;
  if (UseMaterial != lastUseMaterial_) SetMaterialReference(UseMaterial);
}

void S3TextureLoader::SetMaterialReference(const std::string& name) {
  UseMaterial = name;
  // Both copies are set before the lookup, so a name with no match is tried once and not again
  // every frame.
  lastUseMaterial_ = name;
  if (name.empty()) {
    engine::Renderer* target = rendererToSet.get();
    // Without an explicit target, the renderer on this component's own object is used.
    if (target == nullptr) target = GetComponent<engine::Renderer>();
    texture.ApplyToRenderer(target, MaterialIndex);
    texture.parent = sceneObject();
  } else {
    // The first description with that name wins; with no match the renderer keeps what it has.
    for (S3Texture* candidate : S3Texture::texturesInScene()) {
      if (candidate->serializedMaterial.name == name) {
        engine::Renderer* target = rendererToSet.get();
        if (target == nullptr) target = GetComponent<engine::Renderer>();
        candidate->ApplyToRenderer(target, MaterialIndex);
        break;
      }
    }
  }
  loaded = true;
}

}  // namespace Quorvanta::WebPlatform
