/*
 * Checks that the loading light replaces the scene light and is undone exactly, and that a
 * LightingModifier edits its colour, defers its own application and picks a skybox. The code under
 * test returns nothing here, so results are read back from static state: RenderSettings, and the
 * Texture entry of the loading buckets. The modifier tests differ in how far they go: some change
 * only its fields, some call Apply directly, and others run a frame so that Start queues the work
 * as a bucket action.
 */
#include <memory>

#include "core/scenario/JsonLoaderObject.h"
#include "core/scenario/LightingSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "platform/assets/S3TextureLoader.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using engine::AmbientMode;
using engine::Color;
using engine::RenderSettings;
using Json::JsonLoaderObject;
using Json::LoadingBucket;

class LightingSettingsTest : public engine::testing::EngineTest {};

TEST_F(LightingSettingsTest, LoadingLightingIsFlatWithoutSunAndGoesBackAfterwards) {
  auto* sun = engine::SceneObject::Create("Sun")->AddComponent<engine::Light>();
  // The mode, the colour and the sun are all given values that differ from the loading light, so a
  // restore that forgets one of them shows up below.
  RenderSettings::ambientMode(AmbientMode::Trilight);
  RenderSettings::ambientLight(Color(0.1f, 0.2f, 0.3f, 1.0f));
  RenderSettings::sun(sun);

  LightingSettings settings;
  settings.SetToLoadingSettings();
  // The channels are compared one by one with a float tolerance; the alpha of the loading colour
  // is left open.
  EXPECT_EQ(RenderSettings::ambientMode(), AmbientMode::Flat);
  EXPECT_FLOAT_EQ(RenderSettings::ambientLight().r, 0.75686276f);
  EXPECT_FLOAT_EQ(RenderSettings::ambientLight().g, 0.80784315f);
  EXPECT_FLOAT_EQ(RenderSettings::ambientLight().b, 0.9137255f);
  EXPECT_EQ(RenderSettings::sun(), nullptr);

  // The same object must be used for both calls, since it holds the values taken from the scene.
  settings.LoadBackToScene();
  EXPECT_EQ(RenderSettings::ambientMode(), AmbientMode::Trilight);
  EXPECT_EQ(RenderSettings::ambientLight(), Color(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(RenderSettings::sun(), sun);
}

TEST_F(LightingSettingsTest, ChangesOneHsvComponentWithinItsRange) {
  enum class Kind { Hue, Saturation, Brightness };
  struct Case {
    Kind kind;
    float value;
    bool changes;
    float expected;  // the component afterwards
  };
  // Values above 1 are read on a 0 to 255 scale and smaller ones as they are: hue 128 becomes 128
  // / 255 = 0.502, while 0.25 stays 0.25. Hue and saturation refuse 300, but brightness takes it
  // and ends at 300 / 255 = 1.176, above 1. Brightness has a lower limit too, as -0.1 is refused.
  const Case cases[] = {
      {Kind::Hue, 128.0f, true, 128.0f / 255.0f}, {Kind::Hue, 0.25f, true, 0.25f},
      {Kind::Hue, 300.0f, false, 0.0f},           {Kind::Saturation, 300.0f, false, 0.0f},
      {Kind::Saturation, 0.5f, true, 0.5f},       {Kind::Brightness, 300.0f, true, 300.0f / 255.0f},
      {Kind::Brightness, -0.1f, false, 0.0f},     {Kind::Brightness, 0.2f, true, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " " << c.value);
    auto* modifier = engine::SceneObject::Create("Light")->AddComponent<LightingModifier>();
    // This colour has hue 0, saturation (0.8 - 0.4) / 0.8 = 0.5 and brightness 0.8. Its alpha of
    // 0.5 matters because an accepted change sets alpha to 1, which shows that a write took place
    // even when the new saturation equals the old one.
    modifier->ambientLightingColor = Color(0.8f, 0.4f, 0.4f, 0.5f);
    const Color before = modifier->ambientLightingColor;
    switch (c.kind) {
      case Kind::Hue:
        modifier->ChangeLightHue(c.value);
        break;
      case Kind::Saturation:
        modifier->ChangeLightSaturation(c.value);
        break;
      case Kind::Brightness:
        modifier->ChangeLightBrightness(c.value);
        break;
    }
    // A refused value must leave the whole colour alone, including the alpha of 0.5.
    if (!c.changes) {
      EXPECT_EQ(modifier->ambientLightingColor, before);
      continue;
    }
    float h = 0.0f, s = 0.0f, v = 0.0f;
    Color::RGBToHSV(modifier->ambientLightingColor, h, s, v);
    const float component = c.kind == Kind::Hue ? h : c.kind == Kind::Saturation ? s : v;
    // The component has gone from HSV to RGB and back, so it is compared with a small tolerance
    // and not exactly.
    EXPECT_NEAR(component, c.expected, 1e-4f);
    EXPECT_FLOAT_EQ(modifier->ambientLightingColor.a, 1.0f);
  }
}

TEST_F(LightingSettingsTest, ModifierAppliesThroughTheTextureStage) {
  // The bucket has to exist before the frame runs, because the modifier's Start puts its action
  // there.
  JsonLoaderObject::loadingBuckets()[LoadingBucket::Bucket::Texture] =
      std::make_shared<LoadingBucket>();
  auto* modifier = engine::SceneObject::Create("Light")->AddComponent<LightingModifier>();
  modifier->ambientLightingColor = Color(0.2f, 0.3f, 0.4f, 1.0f);
  modifier->reflectionIntensity = 0.25f;
  engine::Player::Run(1);  // Start queues the application; nothing changes yet

  auto& bucket = *JsonLoaderObject::loadingBuckets()[LoadingBucket::Bucket::Texture];
  ASSERT_EQ(bucket.GetNumActions(), 1);
  EXPECT_NE(RenderSettings::ambientLight(), modifier->ambientLightingColor);
  // Calling the stored action by hand takes the place of the loader reaching its texture stage.
  bucket.actions[0].action();
  EXPECT_EQ(RenderSettings::ambientLight(), Color(0.2f, 0.3f, 0.4f, 1.0f));
  EXPECT_FLOAT_EQ(RenderSettings::reflectionIntensity(), 0.25f);
}

TEST_F(LightingSettingsTest, SkyboxComesFromTheLoadersBuiltMaterialOnly) {
  auto* modifier = engine::SceneObject::Create("Light")->AddComponent<LightingModifier>();
  modifier->Apply();  // no skybox loader: only the ambient colour and reflections change
  EXPECT_EQ(RenderSettings::skybox(), nullptr);

  auto* loader = engine::SceneObject::Create("Sky")->AddComponent<WebPlatform::S3TextureLoader>();
  modifier->skyBoxTexture = loader;
  modifier->Apply();  // a loader whose material is not built yet
  EXPECT_EQ(RenderSettings::skybox(), nullptr);

  engine::Material* sky = engine::Material::Create("Skybox/Cubemap");
  // Setting the built material directly stands for a finished texture load; Apply must then pass
  // on this very object, not a copy.
  loader->texture.instancedMaterial = sky;
  modifier->Apply();
  EXPECT_EQ(RenderSettings::skybox(), sky);
}

TEST_F(LightingSettingsTest, SkyboxReferenceToAMissingMaterialFallsBack) {
  auto* modifier = engine::SceneObject::Create("Light")->AddComponent<LightingModifier>();
  auto* loader = engine::SceneObject::Create("Sky")->AddComponent<WebPlatform::S3TextureLoader>();
  loader->UseMaterial = "Dusk";
  modifier->skyBoxTexture = loader;
  // The name resolves to no material, so the loader keeps the name it already had.
  modifier->SetSkyboxMaterialReference("No Such Sky");
  EXPECT_EQ(loader->UseMaterial, "Dusk");
}

TEST_F(LightingSettingsTest, ModifierOutsidePlayQueuesNothing) {
  // Play mode is switched off before the component is added, so neither the adding nor the frame
  // counts as play. The bucket is still supplied, which makes a count of zero mean that nothing
  // was queued.
  engine::Application::isPlaying(false);
  JsonLoaderObject::loadingBuckets()[LoadingBucket::Bucket::Texture] =
      std::make_shared<LoadingBucket>();
  engine::SceneObject::Create("Light")->AddComponent<LightingModifier>();
  engine::Player::Run(1);
  EXPECT_EQ(JsonLoaderObject::loadingBuckets()[LoadingBucket::Bucket::Texture]->GetNumActions(), 0);
}

}  // namespace
}  // namespace Quorvanta::Tests
