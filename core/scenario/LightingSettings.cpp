/*
 * Switches the engine's global lighting to a flat loading light and back, and lets a scene
 * component apply its own ambient colour, reflection intensity and skybox. The component writes
 * nothing when it starts: Start queues Apply in the Texture loading stage. The brightness, hue and
 * saturation setters all go through ChangeComponent, which edits only the stored colour, so a
 * change reaches the scene when Apply next runs.
 */
#include "core/scenario/LightingSettings.h"

#include <cmath>

#include "core/SystemModule.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/runtime/Application.h"
#include "platform/assets/S3TextureLoader.h"

namespace Quorvanta {

QV_REGISTER_TYPES(LightingModifier) {
  engine::RegisterClass<LightingModifier>("LightingModifier", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("ambientLightingColor", &LightingModifier::ambientLightingColor)
      .Field("reflectionIntensity", &LightingModifier::reflectionIntensity)
      .Field("skyBoxTexture", &LightingModifier::skyBoxTexture)
      .Method("SetSkyboxMaterialReference", &LightingModifier::SetSkyboxMaterialReference)
      .Method("ChangeLightBrightness", &LightingModifier::ChangeLightBrightness)
      .Method("ChangeLightHue", &LightingModifier::ChangeLightHue)
      .Method("ChangeLightSaturation", &LightingModifier::ChangeLightSaturation);
}

// Call LoadBackToScene before calling this again: a second call in a row would save the loading
// light over the scene's own.
void LightingSettings::SetToLoadingSettings() {
  ambientMode = engine::RenderSettings::ambientMode();
  ambientLight = engine::RenderSettings::ambientLight();
  sun = engine::RenderSettings::sun();
  engine::RenderSettings::ambientMode(engine::AmbientMode::Flat);
  engine::RenderSettings::ambientLight(kLoadingAmbient);
  engine::RenderSettings::sun(nullptr);
}

// Without an earlier save this applies the field defaults: skybox ambient mode and no sun.
void LightingSettings::LoadBackToScene() const {
  engine::RenderSettings::ambientMode(ambientMode);
  engine::RenderSettings::ambientLight(ambientLight);
  engine::RenderSettings::sun(sun.get());
}

void LightingModifier::Start() {
  if (!engine::Application::isPlaying()) return;
  Json::JsonLoaderObject::AddLoadingObject(Json::LoadingBucket::Bucket::Texture,
                                           engine::Bind(this, &LightingModifier::Apply));
}

void LightingModifier::Apply() {
  engine::RenderSettings::ambientLight(ambientLightingColor);
  engine::RenderSettings::reflectionIntensity(reflectionIntensity);
  // With no built material, the skybox already in the render settings stays.
  if (skyBoxTexture && skyBoxTexture->texture.instancedMaterial) {
    engine::RenderSettings::skybox(skyBoxTexture->texture.instancedMaterial.get());
  }
}

void LightingModifier::SetSkyboxMaterialReference(const std::string& materialToUse) {
  if (!skyBoxTexture) return;
  const std::string previous = skyBoxTexture->UseMaterial;
  skyBoxTexture->SetMaterialReference(materialToUse);
  if (!skyBoxTexture->texture.instancedMaterial) skyBoxTexture->SetMaterialReference(previous);
}

void LightingModifier::RemapRefs(const engine::RefRemap& remap) {
  remap(skyBoxTexture);
}

void LightingModifier::ChangeLightBrightness(float value) {
  ChangeComponent(Component::Value, value);
}

void LightingModifier::ChangeLightHue(float value) {
  ChangeComponent(Component::Hue, value);
}

void LightingModifier::ChangeLightSaturation(float value) {
  ChangeComponent(Component::Saturation, value);
}

void LightingModifier::ChangeComponent(Component component, float value) {
  // NaN would pass each comparison below and end up in the colour.
  if (!std::isfinite(value)) return;
  // Scaling comes before the range checks. 128 becomes about 0.502, while 1 stays 1.0. A hue of
  // 300 becomes about 1.18 and is refused, but a brightness of 510 becomes 2.0 and is kept.
  if (value > 1.0f) value /= 255.0f;
  if (value < 0.0f) return;
  if (component != Component::Value && value > 1.0f) return;
  float h = 0.0f;
  float s = 0.0f;
  float v = 0.0f;
  // Only the RGB colour is stored between calls. The default grey has saturation 0, so a new hue
  // leaves it grey and is lost; raise the saturation first, then set the hue.
  engine::Color::RGBToHSV(ambientLightingColor, h, s, v);
  switch (component) {
    case Component::Hue:
      h = value;
      break;
    case Component::Saturation:
      s = value;
      break;
    case Component::Value:
      v = value;
      break;
  }
  // The last argument allows values above 1, so a brightness of 2.0 is not clamped.
  engine::Color result = engine::Color::HSVToRGB(h, s, v, true);
  result.a = 1.0f;
  ambientLightingColor = result;
}

}  // namespace Quorvanta
