#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "tests/engine/render/gl/GlScene.h"
#include "tests/support/CaseName.h"

namespace engine::gl::test {
namespace {

// The lit program is compiled for the frame's lights, one kind per light slot: these cases
// check that each light is shaded by its own kind in its own slot, whatever the order and
// whenever the set changes between frames.
class SceneShadingTest : public GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    MakeCamera(Color(0, 0, 0, 1));
    RenderSettings::ambientMode(AmbientMode::Flat);
    RenderSettings::ambientLight(Color(0, 0, 0, 1));
    MakeCube(Vector3(0, 0, 3), Material::Create("Standard"));
  }

  // A light in front of the cube's near face (z 2.5), shining along +z onto it or, when
  // `away`, back towards the camera.
  static Light* Add(LightType type, bool away = false, float range = 5.0f) {
    Light* light = SceneObject::Create("Light")->AddComponent<Light>();
    light->type = type;
    light->range = range;
    light->transform()->position(Vector3(0, 0, 1));
    light->transform()->rotation(Quaternion::Euler(0, away ? 180.0f : 0.0f, 0));
    return light;
  }

  int FaceLuma() { return Luma(Screenshot(), 80, 60); }
};

TEST_F(SceneShadingTest, ASpotLightsOnlyWhatLiesInItsCone) {
  Light* spot = Add(LightType::Spot);
  EXPECT_GT(FaceLuma(), 200);
  spot->transform()->rotation(Quaternion::Euler(0, 180, 0));
  EXPECT_LT(FaceLuma(), 10);
}

// How much light reaches the face's centre (z 2.5) from a white light: a local light
// falls off as (1 - distance / range) squared, a spot's rim eases (smoothstep) over the fifth
// of its cone's cosines nearest the edge. The expected sums of the centre's three channels
// are worked out by hand from those rules.
struct Falloff {
  std::string name;
  LightType type;
  float range;
  float spotAngle;  // the full cone
  float tilt;       // the spot turned this far (degrees) off the line to the face
  float z;          // where the light stands on the line to the face
  int luma;
  int tolerance;
};

class SceneShadingFalloffTest : public SceneShadingTest,
                                public ::testing::WithParamInterface<Falloff> {};

TEST_P(SceneShadingFalloffTest, TheFaceGetsTheLightTheRulesGive) {
  const Falloff& c = GetParam();
  Light* light = Add(c.type, false, c.range);
  light->spotAngle = c.spotAngle;
  light->transform()->position(Vector3(0, 0, c.z));
  light->transform()->rotation(Quaternion::Euler(0, c.tilt, 0));
  EXPECT_NEAR(FaceLuma(), c.luma, c.tolerance);
}

// The rim's middle for a 60 degree cone: cos 30 degrees plus a tenth of (1 - cos 30 degrees).
const float kRimMiddle = std::acos(0.8660254f + 0.1f * (1.0f - 0.8660254f)) * 180.0f / 3.14159265f;

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneShadingFalloffTest,
    // The rim is 3.5 degrees wide: its case stands the light 10 away, where the pixel's own
    // angle off the axis (0.1 degrees) moves the result by less than the tolerance.
    ::testing::Values(
        Falloff{"PointAtHalfItsRange", LightType::Point, 3, 30, 0, 1, 191, 4},
        Falloff{"PointAtAQuarterOfItsRange", LightType::Point, 6, 30, 0, 1, 430, 4},
        Falloff{"SpotOnItsAxis", LightType::Spot, 6, 60, 0, 1, 430, 4},
        Falloff{"SpotHalfwayThroughItsRim", LightType::Spot, 1e6f, 60, kRimMiddle, -7.5f, 383, 50},
        Falloff{"SpotJustOutsideItsCone", LightType::Spot, 1e6f, 60, 30.5f, -7.5f, 0, 4}),
    qv::test::CaseName{});

// Dark lights of other kinds around one point light, in the slots before and after it: a
// slot shaded as another kind (a spot turned away shaded as a point light, the point light
// shaded as a directional one) changes what the face shows.
struct LightSet {
  std::string name;
  std::vector<LightType> before;  // dark lights created before the point light
  std::vector<LightType> after;   // and after it
};

class SceneShadingSetTest : public SceneShadingTest,
                            public ::testing::WithParamInterface<LightSet> {};

TEST_P(SceneShadingSetTest, EachLightKeepsItsKindInItsSlot) {
  Light* first = Add(LightType::Point);
  const int alone = FaceLuma();
  ASSERT_GT(alone, 200);
  first->sceneObject()->SetActive(false);
  // Spots turned away add nothing, nor does a directional light without intensity.
  const auto addDark = [](const std::vector<LightType>& types) {
    for (LightType type : types) {
      Light* light = Add(type, true);
      if (type == LightType::Directional) light->intensity = 0.0f;
    }
  };
  addDark(GetParam().before);
  Light* point = Add(LightType::Point);
  addDark(GetParam().after);
  EXPECT_NEAR(FaceLuma(), alone, 3);
  point->range = 1.0f;  // the face is 1.5 away: dark for a point light, lit for a directional
  EXPECT_LT(FaceLuma(), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, SceneShadingSetTest,
    ::testing::Values(LightSet{"SpotFirst", {LightType::Spot}, {}},
                      LightSet{"DirectionalFirst", {LightType::Directional}, {}},
                      LightSet{"Between",
                               {LightType::Directional, LightType::Spot},
                               {LightType::Spot, LightType::Directional}},
                      LightSet{
                          "PointLast", {LightType::Spot, LightType::Spot, LightType::Spot}, {}}),
    qv::test::CaseName{});

}  // namespace
}  // namespace engine::gl::test
