#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace Quorvanta::WebPlatform {
class S3TextureLoader;
}

namespace Quorvanta {

// The scene's global lighting around a VR scene-bundle load: saved while the loading
// area is lit with a flat, neutral ambient light, and put back when the first
// procedure-guide card starts.
class LightingSettings {
 public:
  // The ambient colour of the loading area: (193, 206, 233) / 255.
  static constexpr engine::Color kLoadingAmbient =
      engine::Color(193.0f / 255.0f, 206.0f / 255.0f, 233.0f / 255.0f, 1.0f);

  engine::AmbientMode ambientMode = engine::AmbientMode::Skybox;
  engine::Color ambientLight;
  engine::Ref<engine::Light> sun;

  // Saves the current ambient mode, ambient colour and sun, then lights flat with the
  // loading colour and no sun.
  void SetToLoadingSettings();
  // Applies the saved lighting (a sun destroyed meanwhile comes back as none).
  void LoadBackToScene() const;
};

// A scene component with which a scene sets its own ambient light colour, reflection
// intensity and skybox. It applies them once per load in the Texture stage, after the textures are
// in; one enabled after that stage applies at once.
class LightingModifier : public engine::Behaviour {
 public:
  QV_CLONEABLE(LightingModifier)

  engine::Color ambientLightingColor = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
  float reflectionIntensity = 1.0f;
  // The texture loader whose built material becomes the skybox, or none.
  engine::Ref<WebPlatform::S3TextureLoader> skyBoxTexture;

  // Each changes one HSV component of ambientLightingColor; the scene takes the colour
  // when the queued application runs. A value above 1 is read as 0-255. Negative values,
  // and hue or saturation still above 1 after that, change nothing; brightness has no
  // upper limit (a high-dynamic-range colour). The result has alpha 1.
  void ChangeLightBrightness(float value);
  void ChangeLightHue(float value);
  void ChangeLightSaturation(float value);

  // Points the skybox loader at another shared material by name; when that leaves its
  // texture without a built material, back at the one it used before.
  void SetSkyboxMaterialReference(const std::string& materialToUse);

  // The queued application: the scene's ambient colour and reflection intensity, and the
  // skybox loader's built material as the skybox when there is one.
  void Apply();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  // Only while the application plays (the component also lives in authoring hosts).
  void Start() override;

 private:
  enum class Component { Hue, Saturation, Value };
  void ChangeComponent(Component component, float value);
};

}  // namespace Quorvanta
