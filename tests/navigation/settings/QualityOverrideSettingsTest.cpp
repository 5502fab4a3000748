/*
 * Checks that quality profiles reach the global quality record on the right platform, that
 * occlusion settings reach the occlusion camera, and that objects stay or hide by platform. Each
 * test sets the platform or the override flags first and then activates an inactive object, since
 * activation is what sets the components to work. The platform and the quality record are global
 * state, so the fixture restores the platform, and the test that loops over platforms also resets
 * the record.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/OcclusionCamera.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "navigation/settings/PlatformSpecificObject.h"
#include "navigation/settings/QualityOverrideSettings.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Navigation {
namespace {

using engine::PlatformKind;
using engine::Player;
using engine::SceneObject;

class QualityOverrideSettingsTest : public engine::testing::EngineTest {
 protected:
  // The platform is a static setting that would otherwise carry WebGL or Android over into the
  // next test.
  void TearDown() override {
    engine::Application::platform(PlatformKind::Linux);
    EngineTest::TearDown();
  }
  QualityOverrideSettings* Settings() {
    SceneObject* object = SceneObject::Create("Quality");
    // Created inactive so that a test can still set its override flags; the settings are applied
    // after the caller activates the object and runs a frame.
    object->SetActive(false);
    auto* settings = object->AddComponent<QualityOverrideSettings>();
    // The two profiles differ in the fields they share here (1 or 2 lights, two or eight samples,
    // hard or soft shadows), so the resulting record tells which one was applied last.
    settings->browser.PixelLightCount = 1;
    settings->browser.AntiAliasing = AntiAliasOptions::TwoX;
    settings->browser.Shadows = ShadowOptions::Hard;
    settings->mobile.PixelLightCount = 2;
    settings->mobile.TextureQuality = TextureOptions::QuarterRes;
    settings->mobile.AntiAliasing = AntiAliasOptions::EightX;
    settings->mobile.Shadows = ShadowOptions::Soft;
    settings->mobile.ShadowRes = ShadowResOptions::Ultra;
    settings->mobile.ShadowDistance = 40;
    settings->mobile.ShadowCascades = ShadowCascadeOptions::Four;
    return settings;
  }
};

TEST_F(QualityOverrideSettingsTest, InABrowserWithBothProfilesTheMobileOneRemains) {
  engine::Application::platform(PlatformKind::WebGL);
  QualityOverrideSettings* settings = Settings();
  settings->overrideWebGL = true;
  settings->overrideMobile = true;
  settings->sceneObject()->SetActive(true);
  Player::Run(1);
  // The profile's options are translated on the way: QuarterRes becomes a mipmap limit of 2,
  // EightX becomes 8 samples, Soft becomes ShadowQuality::All and Ultra becomes VeryHigh.
  const engine::QualityRecord& quality = engine::QualitySettings::current();
  EXPECT_EQ(quality.pixelLightCount, 2);
  EXPECT_EQ(quality.globalTextureMipmapLimit, 2);
  EXPECT_EQ(quality.antiAliasing, 8);
  EXPECT_EQ(quality.shadows, engine::ShadowQuality::All);
  EXPECT_EQ(quality.shadowResolution, engine::ShadowResolution::VeryHigh);
  EXPECT_FLOAT_EQ(quality.shadowDistance, 40.0f);
  EXPECT_EQ(quality.shadowCascades, 4);
}

TEST_F(QualityOverrideSettingsTest, TheBrowserProfileAppliesOnlyInABrowserPlayer) {
  struct Case {
    PlatformKind platform;
    int lights;
  };
  // On Android the browser flag has no effect and the mobile one is not set, so the count stays at
  // the record's default of 4.
  for (const Case& c : {Case{PlatformKind::WebGL, 1}, Case{PlatformKind::Android, 4}}) {
    // Without a fresh record, the single light of the WebGL case would still be there when the
    // Android case is read.
    engine::QualitySettings::current() = engine::QualityRecord{};
    engine::Application::platform(c.platform);
    QualityOverrideSettings* settings = Settings();
    settings->overrideWebGL = true;
    settings->sceneObject()->SetActive(true);
    Player::Run(1);
    EXPECT_EQ(engine::QualitySettings::current().pixelLightCount, c.lights);
    if (c.lights == 1) {
      EXPECT_EQ(engine::QualitySettings::current().antiAliasing, 2);
      EXPECT_EQ(engine::QualitySettings::current().shadows, engine::ShadowQuality::HardOnly);
      // The fixture sets neither texture quality nor cascades for the browser profile, so this
      // limit and the cascade count below come from defaults.
      EXPECT_EQ(engine::QualitySettings::current().globalTextureMipmapLimit, 1);
      EXPECT_EQ(engine::QualitySettings::current().shadowCascades, 0);
    }
  }
}

TEST_F(QualityOverrideSettingsTest, TheOcclusionCameraTakesTheFourSettings) {
  // The camera exists before the settings are activated, so it is there when they are handed out.
  auto* camera = SceneObject::Create("Occlusion")->AddComponent<engine::OcclusionCamera>();
  QualityOverrideSettings* settings = Settings();
  settings->overrideOcclusion = true;
  settings->OcclusionSamples = 64;
  settings->OcclusionRaysFov = 90.0f;
  settings->OcclusionViewDistance = 50.0f;
  settings->OcclusionHideDelay = 30;
  settings->sceneObject()->SetActive(true);
  Player::Run(1);
  EXPECT_EQ(camera->samples, 64);
  EXPECT_FLOAT_EQ(camera->raysFov, 90.0f);
  EXPECT_FLOAT_EQ(camera->viewDistance, 50.0f);
  EXPECT_EQ(camera->hideDelay, 30);
  // Nothing else was asked for: the renderer keeps its defaults.
  EXPECT_EQ(engine::QualitySettings::current().pixelLightCount, 4);
}

TEST_F(QualityOverrideSettingsTest, PlatformListsKeepOrHideTheirObjects) {
  engine::Application::platform(PlatformKind::Android);
  struct Case {
    std::vector<PlatformKind> list;
    bool only;
    bool active;
  };
  // PlatformSpecificObject keeps its object only on a listed platform, so an empty list hides it.
  // DisableForRuntimePlatform is the reverse: it hides the object only on a listed platform, so an
  // empty list keeps it.
  for (const Case& c :
       {Case{{}, true, false}, Case{{PlatformKind::Android}, true, true},
        Case{{PlatformKind::WebGL}, true, false}, Case{{}, false, true},
        Case{{PlatformKind::Android}, false, false}, Case{{PlatformKind::IOS}, false, true}}) {
    SceneObject* object = SceneObject::Create("Object");
    object->SetActive(false);
    if (c.only) {
      object->AddComponent<PlatformSpecificObject>()->platforms = c.list;
    } else {
      object->AddComponent<DisableForRuntimePlatform>()->platformsToDisable = c.list;
    }
    // The list has to be filled before this call. No frame runs before the check, so the component
    // must decide during activation itself.
    object->SetActive(true);
    EXPECT_EQ(object->activeSelf(), c.active) << c.only << " " << c.list.size();
  }
}

}  // namespace
}  // namespace Quorvanta::Navigation
