/*
 * Checks ShaderGlow on objects built in code: the strength and scale formulas, the glowing copy
 * and its materials, flashing, pointer and label handling, and the special case of a wire. Tests
 * follow one path: build an object, add the glow, set its mode, run a frame, switch the glow on,
 * then read the copy's material or mesh. The fixture keeps the glow under test and a tagged main
 * camera, which distance strength and label drawing both rely on. Several values reach the
 * material only on the frame after a change, so the order of Player::Run and lightOn matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Player.h"
#include "engine/ui/immediate/ImmediateGui.h"
#include "instruments/WireMesh.h"
#include "interaction/ShaderGlow.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using engine::Vector3;
using engine::Vector4;

// A box mesh of the given size with one submesh per entry of `submeshes`.
engine::SceneObject* MakeBox(const std::string& name, const Vector3& size, int submeshes = 1) {
  // The six corners reach both ends of every axis, so the bounds come out as exactly `size`,
  // centred on the object. Tests of scale correction and label position depend on that.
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
    // Each submesh gets one triangle that differs for the first three: 0,1,2 then 0,2,3 then
    // 0,3,4. A fourth would repeat the first, and the highest index stays within the six vertices.
    mesh->SetTriangles({0, 1 + i % 3, 2 + i % 3}, i);
    engine::Material* m = engine::Material::Create("Standard");
    // The index in the name lets a test tell which submesh a material belongs to, and whether the
    // object still has its own material rather than a glow one.
    m->name("Mat" + std::to_string(i));
    materials.emplace_back(m);
  }
  mesh->RecalculateBounds();
  object->AddComponent<engine::MeshFilter>()->sharedMesh(mesh);
  object->AddComponent<engine::MeshRenderer>()->sharedMaterials(materials);
  return object;
}

// Fixture for the glow tests. `glow` is set by the test itself, so CopyMaterial may be called only
// after that.
class GlowTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* cam = engine::SceneObject::Create("Main Camera");
    cam->tag("MainCamera");
    camera = cam->AddComponent<engine::Camera>();
  }
  void TearDown() override {
    // This list is static and would otherwise carry materials from one test into the next. It is
    // emptied before the engine's own teardown runs.
    Instruments::WireMesh::vertexColorMats.clear();
    EngineTest::TearDown();
  }
  engine::Material* CopyMaterial() const {
    auto renderers = glow->getRenderers();
    return renderers.empty() ? nullptr : renderers.front()->sharedMaterial();
  }
  engine::Camera* camera = nullptr;
  ShaderGlow* glow = nullptr;
};

struct StrengthCase {
  float distance, clipDistance, maxDistance, multiplier, expected;
};

// The strength runs linearly from near to far and is held at both ends. Distance 5.5 is the middle
// of 1..10, so it gives the mean of 0.04 and 0.25, which is 0.145.
TEST_F(GlowTest, StrengthFollowsTheCameraDistanceWithinItsRange) {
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
  // An unknown distance falls back to the near strength, but when the near strength itself is not
  // a number there is nothing to fall back to, and the result must be exactly 0.
  EXPECT_EQ(ShaderGlow::Strength(2, 1, 10, NAN, 0.25f, 1), 0.0f);
}

// Each axis gets the smallest non-zero size divided by its own size. For (2, 1, 0.5) that is 0.5/2
// = 0.25, 0.5/1 = 0.5 and 0.5/0.5 = 1, so the longest axis is corrected the most.
TEST_F(GlowTest, ScaleCorrectionEvensOutTheGlowOfNonCubicBounds) {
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

// The box is not cubic and stands at z = 5.5, so both the scale correction and the distance
// strength have values that differ from their neutral ones.
TEST_F(GlowTest, SwitchedOnACopyGlowsWithTheDistanceStrengthAndScaleCorrection) {
  engine::SceneObject* box = MakeBox("Valve", {2, 1, 0.5f});
  box->transform()->position({0, 0, 5.5f});
  glow = box->AddComponent<ShaderGlow>();
  glow->glowMode = GlowMode::userCallFunctions;
  // In this mode a frame alone must not light anything; only the call to lightOn does.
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

  // Outline and opacity are read after one more frame. The expected 0.145 is the strength for
  // distance 5.5 in a range of 1..10.
  engine::Player::Run(1);
  EXPECT_NEAR(material->GetFloat("_Outline"), 0.145f, 1e-4f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Opacity"), 1.0f);
  // A colour changed while the glow is on reaches the same material in the next frame, with no
  // need to switch off and on again.
  glow->glowColor = engine::Color(0, 0, 1, 1);
  engine::Player::Run(1);
  EXPECT_EQ(material->GetColor("_GlowColor"), engine::Color(0, 0, 1, 1));

  // Switching off hides the copy but keeps it, so `wireChild` can still be read here.
  glow->lightOff();
  EXPECT_FALSE(glow->wireChild->activeSelf());
  EXPECT_EQ(glow->lastGlow, 0.0f);
}

// With flash speed 1 the position moves by 1 per second, and the frame counts below correspond to
// 60 frames a second. It rises from 1 to 2 in 60 frames and falls to 0.5 in 90.
TEST_F(GlowTest, FlashingClimbsToTwoInASecondThenFallsToAHalfInOneAndAHalf) {
  engine::SceneObject* box = MakeBox("Valve", {1, 1, 1});
  box->transform()->position({0, 0, 5.5f});
  glow = box->AddComponent<ShaderGlow>();
  glow->glowMode = GlowMode::alwaysOn;  // lights itself in the late step
  glow->flashing = true;
  glow->flashSpeed = 1.0f;
  std::vector<float> positions;
  // 200 frames cover the rise and the fall, 150 together, and leave about 50 of the second rise.
  // That ends near 0.5 + 50/60 = 1.33, below the peak, so the first peak stays the maximum.
  for (int frame = 0; frame < 200; ++frame) {
    engine::Player::Run(1);
    positions.push_back(glow->flashPosition);
  }
  EXPECT_TRUE(glow->highlighted);
  const auto peak = std::max_element(positions.begin(), positions.end()) - positions.begin();
  const auto trough = std::min_element(positions.begin(), positions.end()) - positions.begin();
  EXPECT_FLOAT_EQ(positions[static_cast<size_t>(peak)], 2.0f);
  EXPECT_FLOAT_EQ(positions[static_cast<size_t>(trough)], 0.5f);
  // The list starts with the value after the first frame, so index 59 means 60 frames; hence the +
  // 1. The difference between trough and peak needs no such shift. One frame of slack allows for
  // rounding.
  EXPECT_NEAR(static_cast<double>(peak + 1), 60.0, 1.0);       // 1 s up from 1
  EXPECT_NEAR(static_cast<double>(trough - peak), 90.0, 1.0);  // 1.5 s down to 0.5
  EXPECT_GT(positions.back(), 0.5f);                           // rising again
  EXPECT_TRUE(glow->flashDirectionUp);
  // The strength follows the flash, not the intensity.
  EXPECT_NEAR(CopyMaterial()->GetFloat("_Outline"), 0.145f * glow->flashPosition, 1e-3f);
}

// A mesh with several submeshes is taken apart into one child per submesh, each with its own
// material, and the original renderer is retired.
TEST_F(GlowTest, AMeshOfThreeSubmeshesIsSplitIntoSonsAtStart) {
  engine::SceneObject* box = MakeBox("Panel", {1, 1, 1}, 3);
  // Mesh and triangles are fetched before the first frame, because the split leaves the box's mesh
  // filter with no mesh.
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
    // Every son keeps all six vertices, so the triangle indices of its submesh stay valid without
    // renumbering.
    EXPECT_EQ(mesh->vertexCount(), 6);
    EXPECT_EQ(son->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name(),
              "Mat" + std::to_string(i));
    // Submesh 1 holds 0,2,3, unlike submesh 0 with 0,1,2. The comparison would catch a split that
    // gives every son the first submesh.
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
  // The enabled check comes first and stops the condition early, so the material of a disabled
  // renderer is never read. That matters because the box's own renderer has been left with no
  // materials.
  int glowing = 0;
  for (engine::Renderer* r : glow->getRenderers())
    if (r->enabled() && r->sharedMaterial()->shader()->name() == ShaderGlow::kHiddenShader)
      ++glowing;
  EXPECT_EQ(glowing, 3);
}

// Glow and label are decided separately. With whenGlowIsOn the label follows the glow, so the
// pointer brings it up in the third row, where it also lights the glow, but not in the fifth,
// where the glow waits for a call.
TEST_F(GlowTest, ThePointerSwitchesTheGlowOnlyInPointerModeAndTheLabelOnlyWithText) {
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
    // Leaving must clear both flags in every row, whichever of them entering had set.
    glow->OtherPointerExit();
    EXPECT_FALSE(glow->highlighted);
    EXPECT_FALSE(glow->showLabel);
  }
}

TEST_F(GlowTest, SetToDefaultGivesTheAuthoredOrangeGlow) {
  glow = MakeBox("Valve", {1, 1, 1})->AddComponent<ShaderGlow>();
  // All three flags are raised first, so that the reset has something to undo.
  glow->flashing = glow->noOcclusion = glow->scaleGlow = true;
  glow->SetToDefault();
  EXPECT_EQ(glow->glowMode, GlowMode::userCallFunctions);
  EXPECT_FLOAT_EQ(glow->glowIntensity, 2.0f);
  EXPECT_FALSE(glow->flashing || glow->noOcclusion || glow->scaleGlow);
  EXPECT_EQ(glow->glowColor, engine::Color(1, 0.518f, 0, 1));
  // Without scale correction every renderer gets (1, 1, 1, 1), through the visible shader
  // when it shows through geometry.
  glow->noOcclusion = true;
  // With correction on, sizes of 4, 1 and 1 would give 1/4 for x. The 1 expected below shows that
  // the stretched box is ignored while scaleGlow is off.
  glow->sceneObject()->transform()->localScale({4, 1, 1});
  glow->lightOn();
  engine::Material* m = CopyMaterial();
  EXPECT_EQ(m->shader()->name(), ShaderGlow::kVisibleShader);
  EXPECT_FLOAT_EQ(m->GetVector("_ScaleTrick").x, 1.0f);
}

// The half thickness of a straight wire along x: the largest distance of a vertex from it.
float HalfThickness(const engine::Mesh& mesh) {
  float widest = 0.0f;
  for (const Vector3& v : mesh.vertices())
    widest = std::max(widest, std::hypot(v.y, v.z));
  return widest;
}

// A wire has no renderers of its own in the glow's list. It glows through a second WireMesh with a
// larger radius and inverted faces, which lives beside the wire and copies its control points each
// late step.
TEST_F(GlowTest, AWireGlowsThroughAThickerInvertedCopyThatFollowsItsControlPoints) {
  engine::SceneObject* object = engine::SceneObject::Create("Wire");
  auto* wire = object->AddComponent<Instruments::WireMesh>();
  wire->radius = 0.01f;
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* point = engine::SceneObject::Create("P" + std::to_string(i));
    point->transform()->SetParent(object->transform(), false);
    point->transform()->localPosition({static_cast<float>(i), 0, 0});
    point->transform()->localScale({0.3f, 1, 1});
    wire->controlPoints.emplace_back(point->transform());
  }
  object->AddComponent<engine::MeshCollider>();
  wire->OnJsonLoad();
  // The pointer is kept so that later checks can tell whether the wire still uses the very same
  // mesh after the glow has made its hull.
  engine::Mesh* wireMesh = wire->wireMesh.get();
  ASSERT_FALSE(wire->capsules().empty());
  glow = object->AddComponent<ShaderGlow>();
  glow->glowMode = GlowMode::userCallFunctions;
  glow->glowColor = engine::Color(0, 1, 0, 1);
  engine::Player::Run(1);
  ASSERT_TRUE(glow->isWire);
  EXPECT_TRUE(glow->getRenderers().empty());

  glow->lightOn();
  // The cast gives null if the glow holds some other kind of wire, and the second assertion rules
  // out that the glow restyles the original wire instead of a copy.
  auto* hull = dynamic_cast<Instruments::WireMesh*>(glow->wireM.get());
  ASSERT_NE(hull, nullptr);
  ASSERT_NE(hull, wire);
  EXPECT_EQ(glow->wireChild->transform()->parent(), nullptr) << "beside the wire, not under it";
  EXPECT_FLOAT_EQ(hull->radius, 0.016f);
  EXPECT_TRUE(hull->inverted);
  EXPECT_EQ(hull->color, engine::Color(0, 1, 0, 1));
  engine::Material* material = glow->wireMat.get();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->name(), "testShader");
  EXPECT_EQ(material->GetColor("_EmissionColor"), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(glow->wireChild->GetComponent<engine::MeshRenderer>()->sharedMaterial(), material);
  // The hull draws into its own mesh; the wire, its mesh and its capsules stay as they were.
  ASSERT_NE(hull->wireMesh.get(), nullptr);
  EXPECT_NE(hull->wireMesh.get(), wireMesh);
  EXPECT_EQ(wire->wireMesh.get(), wireMesh);
  EXPECT_NEAR(HalfThickness(*hull->wireMesh), 0.016f, 1e-5f);
  EXPECT_NEAR(HalfThickness(*wireMesh), 0.01f, 1e-5f);
  // Capsules and the holder's children are both 50. The count would rise if the hull added
  // colliders of its own to the wire's holder, and the front radius would become 0.016 if the wire
  // were thickened.
  EXPECT_EQ(wire->capsules().size(), 50u);
  EXPECT_EQ(wire->colliderHolder()->childCount(), 50);
  EXPECT_FLOAT_EQ(wire->capsules().front()->radius, 0.01f);

  // Moving the wire's end moves the hull's end in the same late step.
  wire->controlPoints[1]->position({1, 2, 0});
  engine::Player::Run(1);
  EXPECT_LT(Vector3::Distance(hull->controlPoints[1]->position(), {1, 2, 0}), 1e-5f);
  ASSERT_FALSE(hull->curvePoints().empty());
  EXPECT_NEAR(hull->curvePoints().back().y, 2.0f, 1e-5f);

  // The frame after lightOff shows that the late step does not bring the hidden hull back.
  glow->lightOff();
  engine::Player::Run(1);
  EXPECT_FALSE(glow->wireChild->activeSelf());
  // Disabling destroys the copy; the next glow makes a new one with a working material.
  glow->enabled(false);
  EXPECT_FALSE(glow->wireChild);
  engine::Player::Run(1);
  glow->enabled(true);
  glow->lightOn();
  ASSERT_TRUE(glow->wireM);
  // Again 0.016: the new hull is made from the wire's 0.01, so the thickening does not add up over
  // repeated use.
  EXPECT_FLOAT_EQ(glow->wireM->Radius(), 0.016f);
  ASSERT_NE(glow->wireChild->GetComponent<engine::MeshRenderer>()->sharedMaterial(), nullptr);
  EXPECT_EQ(glow->wireChild->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name(),
            "testShader");
}

// An outlined label is the same text drawn four times in black, each shifted by one pixel, and
// once more in its own colour: five labels instead of one.
TEST_F(GlowTest, TheLabelIsDrawnUnderThePointerOrOverTheObjectWithAnOptionalOutline) {
  struct Case {
    GlowLabelMode mode;
    bool outlined;
    size_t labels;
  };
  const std::vector<Case> cases = {
      {GlowLabelMode::onMouseEnter, true, 5},
      {GlowLabelMode::onMouseEnter, false, 1},
      {GlowLabelMode::whenGlowIsOn, true, 5},
      {GlowLabelMode::whenGlowIsOn, false, 1},
  };
  engine::Input::state().SetMousePosition({500, 300, 0});
  const float height = static_cast<float>(engine::Screen::height());
  for (const Case& c : cases) {
    engine::SceneObject* box = MakeBox("Valve", {1, 1, 1});
    box->transform()->position({0.5f, 0.25f, 4});
    glow = box->AddComponent<ShaderGlow>();
    glow->glowMode = GlowMode::userCallFunctions;
    glow->labelToDisplay = "Gas valve";
    glow->labelMode = c.mode;
    glow->outlined = c.outlined;
    glow->labelColor = engine::Color(1, 1, 0, 1);
    engine::Player::Run(1);
    if (c.mode == GlowLabelMode::onMouseEnter)
      glow->OtherPointerEnter();
    else
      glow->lightOn();
    engine::ImmediateGui::RunPass();
    const auto& labels = engine::ImmediateGui::labels();
    ASSERT_EQ(labels.size(), c.labels);
    // Mouse y counts from the bottom and label y from the top, hence the subtraction. With a
    // screen height of 600 the corner would be at y = 600 - 300 - 20 = 280.
    engine::Vector2 corner(351, height - 300 - 20);
    if (c.mode == GlowLabelMode::whenGlowIsOn) {
      const Vector3 screen =
          camera->WorldToScreenPoint(box->GetComponent<engine::MeshRenderer>()->bounds().center);
      // The label is 300 wide, so starting 150 to the left centres it on the object's bounds.
      corner = {screen.x - 150, height - screen.y};
    }
    // The coloured text comes last and so lies over its outline; the four black copies come before
    // it in the order left, right, up, down.
    const engine::ImmediateLabel& text = labels.back();
    EXPECT_EQ(text.text, "Gas valve");
    EXPECT_EQ(text.color, engine::Color(1, 1, 0, 1));
    EXPECT_FLOAT_EQ(text.rect.x, corner.x);
    EXPECT_FLOAT_EQ(text.rect.y, corner.y);
    EXPECT_FLOAT_EQ(text.rect.width, 300);
    EXPECT_FLOAT_EQ(text.rect.height, 60);
    if (c.outlined) {
      const engine::Vector2 shifts[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(labels[i].color, engine::Color(0, 0, 0, 1));
        EXPECT_FLOAT_EQ(labels[i].rect.x, corner.x + shifts[i].x);
        EXPECT_FLOAT_EQ(labels[i].rect.y, corner.y + shifts[i].y);
      }
    }
    // Hidden, disabled: nothing is drawn.
    glow->OtherPointerExit();
    glow->lightOff();
    engine::ImmediateGui::RunPass();
    EXPECT_TRUE(engine::ImmediateGui::labels().empty());
    // The box stays in the scene, so it is switched off to keep it from adding labels to the next
    // case's count.
    box->SetActive(false);
  }
  // No main camera: no label.
  glow = MakeBox("Valve", {1, 1, 1})->AddComponent<ShaderGlow>();
  glow->labelToDisplay = "Gas valve";
  engine::Player::Run(1);
  glow->OtherPointerEnter();
  // The camera goes immediately, so it is already missing in the pass that follows. The fixture's
  // pointer must not be used after this.
  engine::Object::DestroyImmediate(camera->sceneObject());
  engine::ImmediateGui::RunPass();
  EXPECT_TRUE(engine::ImmediateGui::labels().empty());
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
