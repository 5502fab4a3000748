/*
 * Gives renderers coloured materials with optional downloaded images, and holds a few small
 * components and structs for materials and colliders. For TextureLoader, Start queues OnJsonLoad
 * with the loading stages, OnJsonLoad picks a sprite or mesh renderer, and the static GrabTexture
 * builds the material and requests the image from the shared S3TextureLoaderManager. Two flags
 * steer this: initialized blocks a second load, and texturesDownloaded is what the loading stage
 * polls as progress. The colour is in place at once, while the image follows when its download
 * ends.
 */
#include "platform/assets/TextureLoader.h"

#include <algorithm>
#include <exception>

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "platform/Bridge.h"
#include "platform/PlatformSettings.h"
#include "platform/assets/S3TextureLoaderManager.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(TextureLoader) {
  engine::RegisterClass<TextureLoader>("Quorvanta.WebPlatform.TextureLoader", kSystemModule,
                                       registry)
      .Base<engine::Behaviour>()
      .Field("loc", &TextureLoader::loc)
      .Field("color", &TextureLoader::color)
      .Field("isSprite", &TextureLoader::isSprite)
      .Field("materialIndex", &TextureLoader::materialIndex)
      .Field("newShader", &TextureLoader::newShader)
      .Field("initialized", &TextureLoader::initialized)
      .Field("texturesDownloaded", &TextureLoader::texturesDownloaded)
      .NonSerialized();
  using Settings = SetMaterialToLocal::AssignLocalMaterialSettings;
  engine::RegisterStruct<Settings>(
      "Quorvanta.WebPlatform.SetMaterialToLocal.AssignLocalMaterialSettings", kSystemModule,
      registry)
      .Field("matToSet", &Settings::matToSet)
      .Field("indexToSetMat", &Settings::indexToSetMat)
      .Field("rendererToSetMat", &Settings::rendererToSetMat);
  engine::RegisterClass<SetMaterialToLocal>("Quorvanta.WebPlatform.SetMaterialToLocal",
                                            kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("test", &SetMaterialToLocal::test)
      .Field("testIndex", &SetMaterialToLocal::testIndex);
  using Combine = PhysicsMaterialHelper::PhysicMaterialCombine;
  engine::RegisterEnum<Combine>("Quorvanta.WebPlatform.PhysicsMaterialHelper.PhysicMaterialCombine",
                                kSystemModule, registry)
      .Value("Average", Combine::Average)
      .Value("Multiply", Combine::Multiply)
      .Value("Minimum", Combine::Minimum)
      .Value("Maximum", Combine::Maximum);
  using Custom = PhysicsMaterialHelper::CustomPhysicsMaterial;
  engine::RegisterStruct<Custom>(
      "Quorvanta.WebPlatform.PhysicsMaterialHelper.CustomPhysicsMaterial", kSystemModule, registry)
      .Field("dynamicFriction", &Custom::dynamicFriction)
      .Field("staticFriction", &Custom::staticFriction)
      .Field("bounciness", &Custom::bounciness)
      .Field("frictionCombine", &Custom::frictionCombine)
      .Field("bounceCombine", &Custom::bounceCombine);
  engine::RegisterClass<PhysicsMaterialHelper>("Quorvanta.WebPlatform.PhysicsMaterialHelper",
                                               kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("colliderToSet", &PhysicsMaterialHelper::colliderToSet)
      .Field("physicsMaterial", &PhysicsMaterialHelper::physicsMaterial);
  engine::RegisterStruct<SerializedTransform>("Quorvanta.WebPlatform.SerializedTransform",
                                              kSystemModule, registry)
      .Field("obj", &SerializedTransform::obj)
      .Field("position", &SerializedTransform::position)
      .Field("rotation", &SerializedTransform::rotation);
}

std::string TextureLoader::ImageBaseUrl() {
  return PlatformSettings::current().content_delivery_root + "/images/";
}

// The progress callback returns 0 until texturesDownloaded is set, then 1. It holds a Ref, so a
// loader destroyed in the meantime counts as complete and does not hold up the stage.
void TextureLoader::Start() {
  engine::Ref<TextureLoader> self(this);
  ScenarioStages::AddLoadingObject(
      Json::LoadingBucket::Bucket::Texture, engine::Delegate<>(this, [this] { OnJsonLoad(); }),
      [self] {
        TextureLoader* loader = self.get();
        return loader == nullptr || loader->texturesDownloaded ? 1.0f : 0.0f;
      },
      1.0f);
}

// Before the first load only the path is stored, and the queued OnJsonLoad will pick it up.
// Afterwards both flags must be reset first, because OnJsonLoad returns early while initialized is
// set.
void TextureLoader::setLoc(const std::string& value) {
  loc = value;
  if (initialized) {
    initialized = false;
    texturesDownloaded = false;
    OnJsonLoad();
  }
}

void TextureLoader::OnJsonLoad() {
  // On this early return initialized stays as it was, so a loader that was disabled can still load
  // on a later call.
  if (!isActiveAndEnabled() || sceneObject() == nullptr || initialized) return;
  initialized = true;
  if (isSprite) {
    try {
      // The old renderer is destroyed immediately so that it is gone before the new one is added
      // to the same object. A reload through setLoc passes here again and replaces the sprite
      // renderer made the previous time.
      if (auto* old = GetComponent<engine::SpriteRenderer>()) engine::Object::DestroyImmediate(old);
      auto* sprite = sceneObject()->AddComponent<engine::SpriteRenderer>();
      if (sprite == nullptr) {
        // There is nothing to wait for without a renderer, so the loader reports itself finished.
        texturesDownloaded = true;
        return;
      }
      renderer_ = sprite;
      GrabTexture(this, sprite, color, loc, materialIndex, newShader);
      return;
    } catch (const std::exception& e) {
      engine::Log::WarningFormat("TextureLoader {0}: no sprite ({1}); trying the mesh", name(),
                                 e.what());
    }
  }
  // Reached for mesh loaders, and also for sprite loaders whose setup threw an exception.
  auto* mesh = GetComponent<engine::MeshRenderer>();
  if (mesh == nullptr) {
    texturesDownloaded = true;
    return;
  }
  renderer_ = mesh;
  GrabTexture(this, mesh, color, loc, materialIndex, newShader);
}

// Works from its arguments alone, so it can be called without a loader. The callbacks keep Refs
// and not raw pointers, because the loader, the renderer or the material may be destroyed before
// the download ends.
void TextureLoader::GrabTexture(TextureLoader* instance, engine::Renderer* renderer,
                                const engine::Color& color, const std::string& loc, int32_t index,
                                const std::string& newShader) {
  engine::Ref<TextureLoader> owner(instance);
  auto done = [owner] {
    if (TextureLoader* loader = owner.get()) loader->texturesDownloaded = true;
  };
  engine::Ref<engine::Renderer> target(renderer);
  const std::string url = ImageBaseUrl() + loc;
  // A negative index falls back to the first slot: -1 becomes 0.
  const std::size_t slot = static_cast<std::size_t>(std::max(index, 0));
  // A failed image also counts as done, since the loading stage would otherwise keep waiting for
  // it; an empty error is ignored.
  ErrorCallback failed = [done](std::string error) {
    if (!error.empty()) done();
  };
  if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer)) {
    auto slots = sprite->sharedMaterials();
    // The list grows to reach the slot: with one material and slot 2 it becomes three long, and
    // slot 1 stays an empty reference. The changed list takes effect only when it is handed back
    // to the renderer.
    if (slots.size() <= slot) slots.resize(slot + 1);
    slots[slot] = engine::Material::Create(engine::Shader::Find("Sprites/Default"));
    sprite->sharedMaterials(std::move(slots));
    sprite->color = color;
    // Without an image path the coloured material is the whole result.
    if (loc.empty()) {
      done();
      return;
    }
    S3TextureLoaderManager::Instance()->GrabTexture(
        url,
        [target, done](engine::Texture2D* texture) {
          // The renderer is looked up again on arrival; if it has gone, the image is dropped but
          // the loader is still marked as done.
          auto* s = dynamic_cast<engine::SpriteRenderer*>(target.get());
          if (s != nullptr && texture != nullptr) {
            // The rectangle spans the full texture, so a 256 by 128 image gives a sprite of 256 by
            // 128 pixels.
            s->sprite(engine::Sprite::Create(
                texture,
                engine::Rect(0.0f, 0.0f, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height())),
                engine::Vector2(0.0f, 0.0f)));
          }
          done();
        },
        failed);
    return;
  }
  if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(renderer)) {
    std::vector<engine::Ref<engine::Material>> slots = mesh->sharedMaterials();
    if (slots.size() <= slot) slots.resize(slot + 1);
    // An empty or unknown shader name falls back to "Standard", so Find is not asked for a custom
    // shader that does not exist.
    const std::string shaderName =
        newShader.empty() || !engine::Shader::Exists(newShader) ? "Standard" : newShader;
    engine::Material* material = engine::Material::Create(engine::Shader::Find(shaderName));
    material->SetColor("_Color", color);
    material->color(color);
    slots[slot] = material;
    mesh->sharedMaterials(std::move(slots));
    if (loc.empty()) {
      done();
      return;
    }
    // The image goes to this very material and not to whatever the slot holds later. If setLoc has
    // put a new material there meanwhile, a late reply for the old path cannot overwrite it.
    engine::Ref<engine::Material> made(material);
    S3TextureLoaderManager::Instance()->GrabTexture(
        url,
        [made, done](engine::Texture2D* texture) {
          if (engine::Material* m = made.get()) m->mainTexture(texture);
          done();
        },
        failed);
  }
}

// Only the renderer references inside the entries are passed on; matToSet is left as it is.
void SetMaterialToLocal::RemapRefs(const engine::RefRemap& remap) {
  for (auto& entry : test)
    remap(entry.rendererToSetMat);
}

// The index selects an entry of test, not a material slot; the slot comes from that entry's
// indexToSetMat. Any index outside the list is ignored.
void SetMaterialToLocal::SetRendererMaterial(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= test.size()) return;
  const AssignLocalMaterialSettings& entry = test[static_cast<std::size_t>(index)];
  engine::Renderer* renderer = entry.rendererToSetMat.get();
  // An entry without its own renderer applies to the one on this object.
  if (renderer == nullptr) renderer = GetComponent<engine::Renderer>();
  if (renderer == nullptr) return;
  auto slots = renderer->sharedMaterials();
  const auto at = static_cast<std::size_t>(entry.indexToSetMat);
  // The signed value is tested as well, since a negative one turns into a huge number in the cast.
  // Unlike TextureLoader, this never extends the list: slot 2 of a renderer with two materials is
  // refused.
  if (entry.indexToSetMat < 0 || at >= slots.size()) return;
  slots[at] = entry.matToSet;
  renderer->sharedMaterials(std::move(slots));
}

void PhysicsMaterialHelper::RemapRefs(const engine::RefRemap& remap) {
  remap(colliderToSet);
}

}  // namespace Quorvanta::WebPlatform
