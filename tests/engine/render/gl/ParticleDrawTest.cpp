#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Player.h"
#include "tests/engine/render/gl/GlScene.h"

namespace engine::gl::test {
namespace {

using ParticleDrawTest = GlSceneTest;

// A narrow upward jet 3 units in front of the camera, on black.
ParticleSystem* MakeJet(Material* material) {
  SceneObject* o = SceneObject::Create("Jet");
  o->transform()->position(Vector3(0, -0.5f, 3));
  o->transform()->rotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));
  auto* system = o->AddComponent<ParticleSystem>();
  system->emission.rateOverTime = 120.0f;
  system->main.startLifetime = 1.0f;
  system->main.startSpeed = 1.0f;
  system->main.startSize = 0.15f;
  system->main.startColor = Color(1.0f, 0.6f, 0.1f, 1.0f);
  system->shape.angle = 5.0f;
  system->shape.radius = 0.02f;
  auto* renderer = o->AddComponent<ParticleSystemRenderer>();
  if (material != nullptr) renderer->sharedMaterial(material);
  return system;
}

int LitPixels(const Raster& r, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      n += r.at(x, y)[0] + r.at(x, y)[1] + r.at(x, y)[2] > 60 ? 1 : 0;
  return n;
}

TEST_F(ParticleDrawTest, TheLivingParticlesAreDrawnAlongTheJetInTheirColour) {
  MakeCamera(Color(0, 0, 0, 1));
  struct Case {
    const char* name;
    Material* material;
  };
  for (const Case& c :
       {Case{"default", nullptr}, Case{"material", Material::Create("Particles/Standard Unlit")}}) {
    SCOPED_TRACE(c.name);
    ParticleSystem* system = MakeJet(c.material);
    Player::Run(45);
    ASSERT_GT(system->particleCount(), 40);
    const Raster r = Screenshot();
    // The jet rises from the screen's middle: pixels above its base are lit, the sides
    // and the bottom left alone, and no pixel is the missing shader's magenta.
    EXPECT_GT(LitPixels(r, 70, 30, 90, 70), 40);
    EXPECT_EQ(LitPixels(r, 0, 0, 40, 120), 0);
    EXPECT_EQ(LitPixels(r, 120, 0, 160, 120), 0);
    EXPECT_EQ(LitPixels(r, 0, 100, 160, 120), 0);
    const uint8_t* p = r.at(80, 55);
    EXPECT_GT(p[0], p[2] + 40) << "not the jet's orange";
    // Stopped, the jet burns out and nothing is drawn.
    system->Stop();
    Player::Run(61);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_EQ(LitPixels(Screenshot(), 0, 0, 160, 120), 0);
    Object::DestroyImmediate(system->sceneObject());
  }
}

}  // namespace
}  // namespace engine::gl::test
