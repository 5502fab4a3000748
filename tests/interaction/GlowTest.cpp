#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Player.h"
#include "interaction/ShaderGlow.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using engine::Vector3;
using engine::Vector4;

struct StrengthCase {
  float distance, clipDistance, maxDistance, multiplier, expected;
};

TEST(GlowTest, StrengthFollowsTheCameraDistanceWithinItsRange) {
  const std::vector<StrengthCase> cases = {
      {5.5f, 1, 10, 1, 0.145f},  // 0.04 + 4.5 × 0.21 / 9
      {0.3f, 1, 10, 1, 0.04f},   // nearer than the clip distance
      {25.0f, 1, 10, 1, 0.25f},  // beyond the far end
      {5.5f, 1, 10, 2, 0.29f},   // times the multiplier
      {3.0f, 4, 4, 1, 0.04f},    // an empty range gives the near strength
      {9.0f, 4, 4, 1, 0.04f},
      {NAN, 1, 10, 1, 0.04f},    // an unknown distance reads as the near end
      {5.5f, 10, 1, 1, 0.145f},  // ends given the other way round
  };
  for (const StrengthCase& c : cases) {
    const float s =
        ShaderGlow::Strength(c.distance, c.clipDistance, c.maxDistance, 0.04f, 0.25f, c.multiplier);
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_NEAR(s, c.expected, 1e-5f)
        << c.distance << " in " << c.clipDistance << ".." << c.maxDistance;
  }
  EXPECT_EQ(ShaderGlow::Strength(2, 1, 10, NAN, 0.25f, 1), 0.0f);
}

TEST(GlowTest, ScaleCorrectionEvensOutTheGlowOfNonCubicBounds) {
  const std::vector<std::pair<Vector3, Vector4>> cases = {
      {{2, 1, 0.5f}, {0.25f, 0.5f, 1, 1}},
      {{3, 3, 3}, {1, 1, 1, 1}},
      {{2, 1, 0}, {0.5f, 1, 1, 1}},  // a flat axis gets 1 and leaves the others alone
      {{0, 0, 0}, {1, 1, 1, 1}},
  };
  for (const auto& [size, expected] : cases) {
    const Vector4 v = ShaderGlow::ScaleCorrection(size);
    EXPECT_FLOAT_EQ(v.x, expected.x);
    EXPECT_FLOAT_EQ(v.y, expected.y);
    EXPECT_FLOAT_EQ(v.z, expected.z);
    EXPECT_FLOAT_EQ(v.w, 1.0f);
  }
}

// A box mesh of the given size with one submesh per entry of `submeshes`.
engine::SceneObject* MakeBox(const std::string& name, const Vector3& size, int submeshes = 1) {
  auto* object = engine::SceneObject::Create(name);
  engine::Mesh* mesh = engine::Mesh::Create(name);
  const Vector3 h = size * 0.5f;
  mesh->vertices({{-h.x, -h.y, -h.z},
                  {h.x, -h.y, -h.z},
                  {h.x, h.y, -h.z},
                  {-h.x, h.y, h.z},
                  {h.x, h.y, h.z},
                  {-h.x, -h.y, h.z}});
  mesh->subMeshCount(submeshes);
  std::vector<engine::Ref<engine::Material>> materials;
  for (int i = 0; i < submeshes; ++i) {
    mesh->SetTriangles({0, 1 + i % 3, 2 + i % 3}, i);
    engine::Material* m = engine::Material::Create("Standard");
    m->name("Mat" + std::to_string(i));
    materials.emplace_back(m);
  }
  mesh->RecalculateBounds();
  object->AddComponent<engine::MeshFilter>()->sharedMesh(mesh);
  object->AddComponent<engine::MeshRenderer>()->sharedMaterials(materials);
  return object;
}

class GlowComponentTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* cam = engine::SceneObject::Create("Main Camera");
    cam->tag("MainCamera");
    camera = cam->AddComponent<engine::Camera>();
  }
  engine::Material* CopyMaterial() const {
    auto renderers = glow->getRenderers();
    return renderers.empty() ? nullptr : renderers.front()->sharedMaterial();
  }
  engine::Camera* camera = nullptr;
  ShaderGlow* glow = nullptr;
};

TEST_F(GlowComponentTest, SwitchedOnACopyGlowsWithTheDistanceStrengthAndScaleCorrection) {
  engine::SceneObject* box = MakeBox("Valve", {2, 1, 0.5f});
  box->transform()->position({0, 0, 5.5f});
  glow = box->AddComponent<ShaderGlow>();
  glow->glowMode = GlowMode::userCallFunctions;
  engine::Player::Run(1);
  EXPECT_FALSE(glow->highlighted);
  glow->lightOn();
  ASSERT_TRUE(glow->wireChild);
  EXPECT_EQ(glow->wireChild->transform()->parent(), box->transform());
  EXPECT_EQ(glow->wireChild->GetComponent<ShaderGlow>(), nullptr);  // the copy is stripped
  engine::Material* material = CopyMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->shader()->name(), ShaderGlow::kHiddenShader);
  EXPECT_EQ(material->GetColor("_GlowColor"), engine::Color(1, 0, 0, 1));
  const Vector4 trick = material->GetVector("_ScaleTrick");
  EXPECT_FLOAT_EQ(trick.x, 0.25f);
  EXPECT_FLOAT_EQ(trick.y, 0.5f);
  EXPECT_FLOAT_EQ(trick.z, 1.0f);
  // The object's own materials are left alone.
  EXPECT_EQ(box->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name(), "Mat0");

  engine::Player::Run(1);
  EXPECT_NEAR(material->GetFloat("_Outline"), 0.145f, 1e-4f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Opacity"), 1.0f);
  glow->glowColor = engine::Color(0, 0, 1, 1);
  engine::Player::Run(1);
  EXPECT_EQ(material->GetColor("_GlowColor"), engine::Color(0, 0, 1, 1));

  glow->lightOff();
  EXPECT_FALSE(glow->wireChild->activeSelf());
  EXPECT_EQ(glow->lastGlow, 0.0f);
}

TEST_F(GlowComponentTest, FlashingClimbsToTwoInASecondThenFallsToAHalfInOneAndAHalf) {
  engine::SceneObject* box = MakeBox("Valve", {1, 1, 1});
  box->transform()->position({0, 0, 5.5f});
  glow = box->AddComponent<ShaderGlow>();
  glow->glowMode = GlowMode::alwaysOn;  // lights itself in the late step
  glow->flashing = true;
  glow->flashSpeed = 1.0f;
  std::vector<float> positions;
  for (int frame = 0; frame < 200; ++frame) {
    engine::Player::Run(1);
    positions.push_back(glow->flashPosition);
  }
  EXPECT_TRUE(glow->highlighted);
  const auto peak = std::max_element(positions.begin(), positions.end()) - positions.begin();
  const auto trough = std::min_element(positions.begin(), positions.end()) - positions.begin();
  EXPECT_FLOAT_EQ(positions[static_cast<size_t>(peak)], 2.0f);
  EXPECT_FLOAT_EQ(positions[static_cast<size_t>(trough)], 0.5f);
  EXPECT_NEAR(static_cast<double>(peak + 1), 60.0, 1.0);       // 1 s up from 1
  EXPECT_NEAR(static_cast<double>(trough - peak), 90.0, 1.0);  // 1.5 s down to 0.5
  EXPECT_GT(positions.back(), 0.5f);                           // rising again
  EXPECT_TRUE(glow->flashDirectionUp);
  // The strength follows the flash, not the intensity.
  EXPECT_NEAR(CopyMaterial()->GetFloat("_Outline"), 0.145f * glow->flashPosition, 1e-3f);
}

TEST_F(GlowComponentTest, AMeshOfThreeSubmeshesIsSplitIntoSonsAtStart) {
  engine::SceneObject* box = MakeBox("Panel", {1, 1, 1}, 3);
  const engine::Mesh* source = box->GetComponent<engine::MeshFilter>()->sharedMesh();
  const auto triangles1 = source->GetTriangles(1);
  glow = box->AddComponent<ShaderGlow>();
  engine::Player::Run(1);
  ASSERT_EQ(box->transform()->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject* son = box->transform()->GetChild(i)->sceneObject();
    EXPECT_EQ(son->name(), "Son_" + std::to_string(i));
    const engine::Mesh* mesh = son->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->subMeshCount(), 1);
    EXPECT_EQ(mesh->vertexCount(), 6);
    EXPECT_EQ(son->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name(),
              "Mat" + std::to_string(i));
    if (i == 1) {
      EXPECT_EQ(mesh->GetTriangles(0), triangles1);
    }
  }
  auto* own = box->GetComponent<engine::MeshRenderer>();
  EXPECT_FALSE(own->enabled());
  EXPECT_TRUE(own->sharedMaterials().empty());
  EXPECT_EQ(box->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
  // The sons carry the glow: three enabled renderers get a glow material.
  glow->glowMode = GlowMode::userCallFunctions;
  glow->lightOn();
  int glowing = 0;
  for (engine::Renderer* r : glow->getRenderers())
    if (r->enabled() && r->sharedMaterial()->shader()->name() == ShaderGlow::kHiddenShader)
      ++glowing;
  EXPECT_EQ(glowing, 3);
}

TEST_F(GlowComponentTest, ThePointerSwitchesTheGlowOnlyInPointerModeAndTheLabelOnlyWithText) {
  struct Case {
    GlowMode mode;
    GlowLabelMode labelMode;
    std::string label;
    bool glowsOnEnter, labelOnEnter;
  };
  const std::vector<Case> cases = {
      {GlowMode::onMouseEnter, GlowLabelMode::onMouseEnter, "", true, false},
      {GlowMode::onMouseEnter, GlowLabelMode::onMouseEnter, "Gas valve", true, true},
      {GlowMode::onMouseEnter, GlowLabelMode::whenGlowIsOn, "Gas valve", true, true},
      {GlowMode::userCallFunctions, GlowLabelMode::onMouseEnter, "Gas valve", false, true},
      {GlowMode::userCallFunctions, GlowLabelMode::whenGlowIsOn, "Gas valve", false, false},
      {GlowMode::onMouseEnter, GlowLabelMode::none, "Gas valve", true, false},
  };
  for (const Case& c : cases) {
    glow = MakeBox("Valve", {1, 1, 1})->AddComponent<ShaderGlow>();
    glow->glowMode = c.mode;
    glow->labelMode = c.labelMode;
    glow->labelToDisplay = c.label;
    engine::Player::Run(1);
    glow->OtherPointerEnter();
    EXPECT_EQ(glow->highlighted, c.glowsOnEnter) << static_cast<int>(c.mode);
    EXPECT_EQ(glow->showLabel, c.labelOnEnter) << static_cast<int>(c.labelMode) << c.label;
    glow->OtherPointerExit();
    EXPECT_FALSE(glow->highlighted);
    EXPECT_FALSE(glow->showLabel);
  }
}

TEST_F(GlowComponentTest, SetToDefaultGivesTheAuthoredOrangeGlow) {
  glow = MakeBox("Valve", {1, 1, 1})->AddComponent<ShaderGlow>();
  glow->flashing = glow->noOcclusion = glow->scaleGlow = true;
  glow->SetToDefault();
  EXPECT_EQ(glow->glowMode, GlowMode::userCallFunctions);
  EXPECT_FLOAT_EQ(glow->glowIntensity, 2.0f);
  EXPECT_FALSE(glow->flashing || glow->noOcclusion || glow->scaleGlow);
  EXPECT_EQ(glow->glowColor, engine::Color(1, 0.518f, 0, 1));
  // Without scale correction every renderer gets (1, 1, 1, 1), through the visible shader
  // when it shows through geometry.
  glow->noOcclusion = true;
  glow->sceneObject()->transform()->localScale({4, 1, 1});
  glow->lightOn();
  engine::Material* m = CopyMaterial();
  EXPECT_EQ(m->shader()->name(), ShaderGlow::kVisibleShader);
  EXPECT_FLOAT_EQ(m->GetVector("_ScaleTrick").x, 1.0f);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
